/*
 * Keeps a short list of project paths in a store, comparing entries by the file they lead to but
 * storing them as absolute paths. Each change loads the stored list, alters it, passes it through
 * distinct() and saves it at once. Reading filters the same way, so a store edited by hand still
 * yields a clean list.
 */
#include "ui/recent_projects.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>

namespace tarsel::ui {
namespace {

constexpr char kKey[] = "recentProjects";

// The entries in order, the later of two that lead to the same file left out, cut to the limit.
QStringList distinct(const QStringList& paths) {
  QStringList out;
  QStringList seen;
  for (const QString& path : paths) {
    if (path.isEmpty()) continue;
    const QString real = realPath(path);
    if (seen.contains(real)) continue;
    seen.append(real);
    out.append(path);
    // Empty and repeated entries were skipped above, so they do not use up the limit.
    if (out.size() == kRecentProjectsKept) break;
  }
  return out;
}

}  // namespace

QString realPath(const QString& path) {
  const QFileInfo info(path);
  const QString real = info.canonicalFilePath();
  // canonicalFilePath() is empty for a missing file; the fallback lets a deleted project still be
  // compared and removed.
  return real.isEmpty() ? QDir::cleanPath(info.absoluteFilePath()) : real;
}

SettingsRecentProjectsStore::SettingsRecentProjectsStore()
    : settings_(std::make_unique<QSettings>(QSettings::IniFormat, QSettings::UserScope,
                                            QStringLiteral("tarseldoc"),
                                            QStringLiteral("tarseldoc-gui"))) {}

SettingsRecentProjectsStore::SettingsRecentProjectsStore(const QString& iniFile)
    : settings_(std::make_unique<QSettings>(iniFile, QSettings::IniFormat)) {}

SettingsRecentProjectsStore::~SettingsRecentProjectsStore() = default;

QStringList SettingsRecentProjectsStore::load() {
  settings_->sync();  // another window may have written since
  return settings_->value(QLatin1String(kKey)).toStringList();
}

void SettingsRecentProjectsStore::save(const QStringList& paths) {
  settings_->setValue(QLatin1String(kKey), paths);
  settings_->sync();
}

QStringList RecentProjects::paths() const {
  return distinct(store_.load());
}

void RecentProjects::add(const QString& path) {
  QStringList paths = store_.load();
  // It goes in front because distinct() keeps the first of equals: adding c to a, b, c gives c, a,
  // b, c, then c, a, b.
  paths.prepend(QDir::cleanPath(QFileInfo(path).absoluteFilePath()));
  store_.save(distinct(paths));
}

void RecentProjects::remove(const QString& path) {
  const QString real = realPath(path);
  QStringList paths = store_.load();
  paths.removeIf([&real](const QString& entry) { return realPath(entry) == real; });
  store_.save(distinct(paths));
}

}  // namespace tarsel::ui
