// The Project menu's "Open Recent" list: the project files opened or saved last, newest first,
// each real file once, kept between runs by a store.
#pragma once

#include <QString>
#include <QStringList>
#include <memory>

class QSettings;

namespace tarsel::ui {

// How many files the list keeps.
inline constexpr qsizetype kRecentProjectsKept = 10;

// Where the list is kept.
class RecentProjectsStore {
 public:
  virtual ~RecentProjectsStore() = default;
  virtual QStringList load() = 0;
  virtual void save(const QStringList& paths) = 0;
};

// Kept only as long as the store lives.
class MemoryRecentProjectsStore : public RecentProjectsStore {
 public:
  QStringList paths;
  QStringList load() override { return paths; }
  void save(const QStringList& list) override { paths = list; }
};

// Kept in a settings file: the user's own for tarseldoc-gui, or the one named.
class SettingsRecentProjectsStore : public RecentProjectsStore {
 public:
  SettingsRecentProjectsStore();
  explicit SettingsRecentProjectsStore(const QString& iniFile);
  ~SettingsRecentProjectsStore() override;
  QStringList load() override;
  void save(const QStringList& paths) override;

 private:
  std::unique_ptr<QSettings> settings_;
};

// The list itself. It reads the store each time, so that two windows open at once do not
// undo each other's entries.
class RecentProjects {
 public:
  explicit RecentProjects(RecentProjectsStore& store) : store_(store) {}

  // Newest first, at most kRecentProjectsKept, no real file twice.
  QStringList paths() const;
  // Puts the file on top, in place of any entry that names the same real file.
  void add(const QString& path);
  // Drops the entries that name the same file as `path`.
  void remove(const QString& path);

 private:
  RecentProjectsStore& store_;
};

// The file a path leads to, links and "." or ".." resolved; for a file that does not exist, the
// path made absolute and clean.
QString realPath(const QString& path);

}  // namespace tarsel::ui
