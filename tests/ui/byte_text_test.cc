// Byte texts shown in the window and typed texts handed back: UTF-8 where valid, Windows-1252
// otherwise, and untouched texts keep their bytes.
#include "ui/byte_text.h"

#include <QTest>
#include <set>

using tarsel::ui::bytesFor;
using tarsel::ui::fromWindows1252;
using tarsel::ui::linesOf;
using tarsel::ui::memoTextOf;
using tarsel::ui::showBytes;

// Checks the way from stored bytes to the text shown and back: showBytes decodes, bytesFor encodes
// a typed text against its original, and linesOf and memoTextOf do the same for texts of several
// lines. A test with a _data partner runs once for each row, and QFETCH reads the row's columns by
// name. Those columns hold std::string and vectors of it, which QTest can store only once they are
// declared as metatypes.
Q_DECLARE_METATYPE(std::string)
Q_DECLARE_METATYPE(std::vector<std::string>)

class ByteTextTest : public QObject {
  Q_OBJECT

 private slots:
  void shows_data() {
    QTest::addColumn<std::string>("bytes");
    QTest::addColumn<QString>("shown");
    QTest::newRow("empty") << std::string() << QString();
    QTest::newRow("ascii") << std::string("player_speed") << QStringLiteral("player_speed");
    QTest::newRow("utf-8") << std::string("Caf\xC3\xA9 \xE2\x82\xAC") << QStringLiteral("Café €");
    QTest::newRow("1252 letter") << std::string("Caf\xE9") << QStringLiteral("Café");
    // 0x80 cannot start a UTF-8 sequence, so the whole text is read as Windows-1252, where 0x80 is
    // the euro and 0x93 and 0x94 are the curly quotes.
    QTest::newRow("1252 euro and quotes")
        << std::string("\x80 \x93hi\x94") << QStringLiteral("€ \u201Chi\u201D");
    QTest::newRow("1252 0x8A 0x99 0x9F") << std::string("\x8A\x99\x9F") << QStringLiteral("Š™Ÿ");
    // Windows-1252 gives these five bytes no character, so each shows as the control character of
    // the same number.
    QTest::newRow("1252 undefined bytes")
        << std::string("\x81\x8D\x8F\x90\x9D") << QStringLiteral("\u0081\u008D\u008F\u0090\u009D");
    // C0 AF would be a two-byte form of "/", which UTF-8 forbids.
    QTest::newRow("overlong utf-8 is no utf-8") << std::string("\xC0\xAF") << QStringLiteral("À¯");
    // E2 82 lacks the AC that would complete the euro sign, so the fallback shows both bytes as
    // characters of their own.
    QTest::newRow("cut-off utf-8 sequence") << std::string("a\xE2\x82") << QStringLiteral("aâ‚");
    QTest::newRow("utf-8 surrogate is no utf-8")
        << std::string("\xED\xA0\x80") << QStringLiteral("í\u00A0€");
    QTest::newRow("byte-order mark kept")
        << std::string("\xEF\xBB\xBFx") << QStringLiteral("\uFEFFx");
    // The length 3 is needed because a string built from the bare literal would end at the NUL.
    QTest::newRow("NUL kept") << std::string("a\0b", 3)
                              << QString(QStringLiteral("a") + QChar(0) + u'b');
  }
  void shows() {
    QFETCH(std::string, bytes);
    QFETCH(QString, shown);
    QCOMPARE(showBytes(bytes), shown);
  }

  void everyWindows1252ByteHasItsOwnCharacter() {
    std::set<char16_t> seen;
    for (int b = 0; b < 256; ++b) {
      const QString c = fromWindows1252(std::string(1, static_cast<char>(b)));
      QCOMPARE(c.size(), 1);
      if (b < 0x80 || b > 0x9F) QCOMPARE(c[0].unicode(), char16_t(b));  // Latin-1 outside
      seen.insert(c[0].unicode());
    }
    // 256 different characters mean that no two bytes look alike.
    QCOMPARE(seen.size(), std::size_t{256});
  }

  void typedTexts_data() {
    QTest::addColumn<std::string>("original");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<std::string>("stored");
    // The typed text equals what the original shows, so the single byte E9 comes back, not the
    // UTF-8 pair C3 A9.
    QTest::newRow("1252 untouched keeps its bytes")
        << std::string("Caf\xE9") << QStringLiteral("Café") << std::string("Caf\xE9");
    // One added character turns the whole text into UTF-8, the untouched é included.
    QTest::newRow("1252 changed becomes utf-8")
        << std::string("Caf\xE9") << QStringLiteral("Café!") << std::string("Caf\xC3\xA9!");
    QTest::newRow("utf-8 untouched")
        << std::string("\xC3\xA4") << QStringLiteral("ä") << std::string("\xC3\xA4");
    QTest::newRow("typed into empty")
        << std::string() << QStringLiteral("Zoë") << std::string("Zo\xC3\xAB");
    QTest::newRow("emptied") << std::string("x") << QString() << std::string();
  }
  void typedTexts() {
    QFETCH(std::string, original);
    QFETCH(QString, typed);
    QFETCH(std::string, stored);
    QCOMPARE(bytesFor(typed, original), stored);
  }

  void memoLines_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<std::vector<std::string>>("lines");
    using Lines = std::vector<std::string>;
    QTest::newRow("empty memo") << QString() << Lines{};
    QTest::newRow("one line") << QStringLiteral("Team member 1") << Lines{"Team member 1"};
    QTest::newRow("two lines") << QStringLiteral("a\nb") << Lines{"a", "b"};
    QTest::newRow("empty line inside") << QStringLiteral("a\n\nb") << Lines{"a", "", "b"};
    // A break ends a line instead of separating two, so "a\n" is one line and a lone break is one
    // empty line.
    QTest::newRow("break at the end starts no line") << QStringLiteral("a\n") << Lines{"a"};
    QTest::newRow("just a break") << QStringLiteral("\n") << Lines{""};
    QTest::newRow("utf-8") << QStringLiteral("Zoë") << Lines{"Zo\xC3\xAB"};
  }
  void memoLines() {
    QFETCH(QString, text);
    QFETCH(std::vector<std::string>, lines);
    QCOMPARE(linesOf(text), lines);
  }

  void memoShowsLinesOnePerLine() {
    // Breaks go between lines only: the one at the end here comes from the empty third line.
    QCOMPARE(memoTextOf({"a", "Caf\xE9", ""}), QStringLiteral("a\nCafé\n"));
    QCOMPARE(memoTextOf({}), QString());
  }
};

QTEST_APPLESS_MAIN(ByteTextTest)
#include "byte_text_test.moc"
