// The include graph on the "UML - Diagram" tab: the check box, the preview, and the graph on the
// UML page of an export from the window.
#include "ui/graph/graph_preview.h"

#include <QCheckBox>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QSvgRenderer>
#include <QSvgWidget>

#include "window_fixture.h"

using tarsel::testing::ProjectFolder;
using tarsel::testing::WindowFixture;

namespace {

struct GraphWindow : WindowFixture {
  ProjectFolder project;
  ProjectFolder site;

  GraphWindow() {
    project.write("main.c", "#include \"a&b.h\"\r\n");
    project.write("a&b.h", "#include \"main.c\"\r\n");
    window.show();
    if (!QTest::qWaitForWindowExposed(&window)) qFatal("window not shown");
  }
  void scan() {
    control<QLineEdit>("Edit1")->setText(QString::fromStdString(project.path("main.c")));
    control<QPushButton>("Button2")->click();
  }
  void exportSite() {
    dialogs.folder = QString::fromStdString(site.path());
    control<QPushButton>("Button4")->click();
  }
  tarsel::ui::GraphPreview* preview() { return control<tarsel::ui::GraphPreview>("GraphPreview"); }
};

}  // namespace

class GraphPreviewTest : public QObject {
  Q_OBJECT

 private slots:
  void uncheckedNothingIsDrawnAndTheSiteStaysAsItWas() {
    GraphWindow f;
    auto* box = f.control<QCheckBox>("CheckBoxIncludeGraph");
    QCOMPARE(box->text(), QStringLiteral("Draw the include graph when no picture is chosen"));
    QVERIFY(!box->isChecked());
    f.scan();
    QVERIFY(f.preview()->previewSvg().empty());
    QVERIFY(!f.control<QSvgWidget>("GraphPicture")->isVisible());
    f.exportSite();
    QVERIFY(f.site.exists("main.c.html"));
    QVERIFY(!f.site.exists("uml.html"));
    QVERIFY(!f.site.exists("include-graph.svg"));
  }

  // A project whose file asks for the graph opens with the box checked, and its export draws the
  // graph as `tarseldoc export` does.
  void aProjectWithTheGraphOpensCheckedAndExportsIt() {
    GraphWindow f;
    f.project.write("tarseldoc.toml", "main = \"main.c\"\n[uml]\ninclude_graph = true\n");
    QVERIFY(f.window.openProject(QString::fromStdString(f.project.path("tarseldoc.toml"))));
    QVERIFY(f.control<QCheckBox>("CheckBoxIncludeGraph")->isChecked());
    QVERIFY(!f.window.isWindowModified());
    f.control<QPushButton>("Button2")->click();
    f.exportSite();
    QVERIFY(f.site.exists("include-graph.svg"));
    QVERIFY(f.site.read("uml.html").find("data=\"include-graph.svg\"") != std::string::npos);
  }

  // The project's [graph] keys lay out the window's graph as they lay out `tarseldoc export`'s:
  // the quick layout draws other pictures, and without the cache no layout is kept.
  void theProjectsGraphKeysChooseTheLayout() {
    const QByteArray saved = qgetenv("XDG_CACHE_HOME");
    struct Case {
      bool cache;
      bool quick;
    } cases[] = {{true, false}, {false, false}, {false, true}};
    std::string pictures[2];
    for (const Case& c : cases) {
      ProjectFolder cache;
      qputenv("XDG_CACHE_HOME", QByteArray::fromStdString(cache.path("cache")));
      GraphWindow f;
      // Cycles inside a folder: enough edges for curves and polylines to differ.
      f.project.write("main.c", "#include \"inc/a.h\"\n#include \"inc/d.h\"\n");
      QVERIFY(QDir(QString::fromStdString(f.project.path())).mkdir(QStringLiteral("inc")));
      f.project.write("inc/a.h", "#include \"b.h\"\n#include \"d.h\"\n");
      f.project.write("inc/b.h", "#include \"c.h\"\n#include \"e.h\"\n");
      f.project.write("inc/c.h", "#include \"a.h\"\n#include \"e.h\"\n");
      f.project.write("inc/d.h", "#include \"b.h\"\n#include \"e.h\"\n");
      f.project.write("inc/e.h", "#include \"d.h\"\n#include \"a.h\"\n");
      f.project.write("tarseldoc.toml",
                      std::string("main = \"main.c\"\n[uml]\ninclude_graph = true\n[graph]\n") +
                          "cache = " + (c.cache ? "true" : "false") +
                          "\nquick_layout = " + (c.quick ? "true" : "false") + "\n");
      QVERIFY(f.window.openProject(QString::fromStdString(f.project.path("tarseldoc.toml"))));
      f.control<QPushButton>("Button2")->click();
      f.exportSite();
      const std::string picture = f.site.read("include-graph.svg");
      QVERIFY(!picture.empty());
      QCOMPARE(f.preview()->previewSvg(), picture);
      QCOMPARE(cache.exists("cache/tarseldoc/layouts"), c.cache);
      pictures[c.quick] = picture;
    }
    qputenv("XDG_CACHE_HOME", saved);
    QVERIFY(pictures[0] != pictures[1]);
  }

  void checkedThePreviewShowsTheGraphAndTheExportPutsItOnTheUmlPage() {
    GraphWindow f;
    f.scan();
    f.control<QCheckBox>("CheckBoxIncludeGraph")->setChecked(true);
    const std::string& svg = f.preview()->previewSvg();
    QVERIFY(svg.find("a%26b.h.html") != std::string::npos);
    QVERIFY(svg.find("class=\"edge cycle\"") != std::string::npos);
    QVERIFY(f.control<QSvgWidget>("GraphPicture")->renderer()->isValid());
    f.exportSite();
    QCOMPARE(f.site.read("include-graph.svg"), svg);
    QVERIFY(f.site.read("uml.html").find("data=\"include-graph.svg\"") != std::string::npos);
    QVERIFY(f.site.read("index.html").find("<a href=\"uml.html\">Diagram</a>") !=
            std::string::npos);

    // The drawing keeps its shape in the wide, low box of the preview: the white of its page
    // covers a part of the box as wide for its height as the drawing is.
    auto* picture = f.control<QSvgWidget>("GraphPicture");
    const QImage shown = picture->grab().toImage();
    QRect page;
    for (int y = 0; y < shown.height(); ++y)
      for (int x = 0; x < shown.width(); ++x)
        if (shown.pixel(x, y) == qRgb(255, 255, 255)) page |= QRect(x, y, 1, 1);
    QVERIFY(!page.isEmpty());
    const QSizeF drawing = picture->renderer()->viewBoxF().size();
    const double drawn = double(page.width()) / page.height();
    const double meant = drawing.width() / drawing.height();
    QVERIFY2(qAbs(drawn / meant - 1) < 0.1,
             qPrintable(QStringLiteral("drawn %1, meant %2").arg(drawn).arg(meant)));

    // Unchecked again, the next export draws no graph.
    f.control<QCheckBox>("CheckBoxIncludeGraph")->setChecked(false);
    QVERIFY(f.preview()->previewSvg().empty());
  }
};

QTEST_MAIN(GraphPreviewTest)
#include "graph_preview_test.moc"
