// The window with fake dialogs over a disk that can be told to fail, and a project folder of its
// own for a test.
#pragma once

#include <QAbstractItemModel>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <string>
#include <string_view>

#include "fake_dialogs.h"
#include "support/failing_disk.h"
#include "ui/main_window.h"

namespace tarsel::testing {

// A folder removed with everything in it when the test ends.
class ProjectFolder {
 public:
  // The path of `relative` inside the folder.
  std::string path(std::string_view relative = {}) const {
    return dir_.path().toStdString() + "/" + std::string(relative);
  }
  // Writes a file and returns its path.
  std::string write(std::string_view relative, std::string_view bytes) const {
    const std::string file = path(relative);
    QFile out(QString::fromStdString(file));
    if (!out.open(QIODevice::WriteOnly) ||
        out.write(bytes.data(), static_cast<qint64>(bytes.size())) !=
            static_cast<qint64>(bytes.size()))
      qFatal("cannot write %s", file.c_str());
    return file;
  }
  bool exists(std::string_view relative) const {
    return QFile::exists(QString::fromStdString(path(relative)));
  }
  std::string read(std::string_view relative) const {
    QFile in(QString::fromStdString(path(relative)));
    if (!in.open(QIODevice::ReadOnly)) return {};
    return in.readAll().toStdString();
  }

 private:
  QTemporaryDir dir_;
};

// The index of the node at a path of labels from the top of a tree model, e.g.
// {"main", "Code", "main.c"}; invalid when there is none.
inline QModelIndex findNode(const QAbstractItemModel* model, const QStringList& path) {
  QModelIndex index;
  for (const QString& text : path) {
    QModelIndex next;
    for (int row = 0; row < model->rowCount(index) && !next.isValid(); ++row)
      if (model->index(row, 0, index).data().toString() == text) next = model->index(row, 0, index);
    if (!next.isValid()) return {};
    index = next;
  }
  return index;
}

struct WindowFixture {
  FakeDialogs dialogs;
  FailingDisk disk;
  ui::MemoryRecentProjectsStore recent;  // the recent projects, never the user's own
  ui::TForm1 window{dialogs, disk, recent};

  template <class Control>
  Control* control(const char* name) {
    auto* c = window.findChild<Control*>(QString::fromLatin1(name));
    if (!c) qFatal("no control %s", name);
    return c;
  }
};

}  // namespace tarsel::testing
