// Text from lists, files and streams shows exactly as written: never as
// markup, and never loading a local file or device on the way.
#include "favourites/favourites_file.h"
#include "form1_fixture.h"
#include "forms/dialogs.h"
#include "forms/register_forms.h"
#include "html/html_view.h"
#include "main/form1_widgets.h"
#include "main/strinfo.h"
#include "text/plain_text.h"

#include <QImage>
#include <QMessageBox>
#include <QScrollBar>
#include <QTextDocument>
#include <QTimer>
#include <QToolTip>
#include <QtTest>

namespace {

// What a tool tip shows, as plain text.
QString shownToolTip(const QString &toolTip)
{
    // Qt treats a tool tip as rich text when mightBeRichText says so. Such a tip is rendered
    // through QTextDocument and read back, which gives the characters a user would see.
    if (!Qt::mightBeRichText(toolTip))
        return toolTip;
    QTextDocument doc;
    doc.setHtml(toolTip);
    return doc.toPlainText();
}

// Builds depth nested table cells around "x"; 20 levels give a deeply nested input.
QString nestedTables(int depth)
{
    QString html;
    for (int i = 0; i < depth; ++i)
        html += QStringLiteral("<table><tr><td>");
    html += QStringLiteral("x");
    for (int i = 0; i < depth; ++i)
        html += QStringLiteral("</td></tr></table>");
    return html;
}

} // namespace

class TestPlainText : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();

    void toolTipShowsTheCharacters_data();
    void toolTipShowsTheCharacters();
    void channelRowsAndToolTips_data();
    void channelRowsAndToolTips();
    void streamNameInTheTopBar();
    void listNameOfAnAdditionalList();
    void streamInformationFields();
    void favouritesRows();
    void htmlViewReadsNoDevice();
    void languageTextsAreWords();
    void messageBoxesQuoteNamesAsWritten();

private:
    // A 2000-pixel picture: a label that loaded it would be that tall.
    QString m_bigPicture;
    // Holds the large picture for the whole run and removes it when the test object is destroyed.
    QTemporaryDir m_pictures;
};

void TestPlainText::initTestCase()
{
    // The 40 by 2000 picture is created once. Any label that rendered an img tag pointing to it
    // would report a size hint about 2000 high, which the checks under 100 or 200 pixels catch.
    QVERIFY(m_pictures.isValid());
    m_bigPicture = m_pictures.filePath(QStringLiteral("big.png"));
    QImage picture(40, 2000, QImage::Format_RGB32);
    picture.fill(Qt::red);
    QVERIFY(picture.save(m_bigPicture));
}

void TestPlainText::toolTipShowsTheCharacters_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("bold tags") << "<b>x</b>";
    QTest::newRow("an entity as written") << "&lt;";
    QTest::newRow("a picture of a device") << "<img src=/dev/zero>";
    QTest::newRow("tables nested 20 deep") << nestedTables(20);
    QTest::newRow("plain words") << "BBC One";
    QTest::newRow("blanks kept") << "<i>a  b</i>";
}

void TestPlainText::toolTipShowsTheCharacters()
{
    QFETCH(QString, text);
    // Whatever markup the input holds, the tip must display exactly those characters. A name that
    // does not look like rich text is passed through unchanged.
    const QString tip = PlainText::toolTip(text);
    QCOMPARE(shownToolTip(tip), text);
    if (!Qt::mightBeRichText(text))
        QCOMPARE(tip, text); // ordinary names stay as they are
}

void TestPlainText::channelRowsAndToolTips_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("bold tags") << "<b>x</b>";
    QTest::newRow("an entity") << "&lt;";
    // The %1 is replaced by the picture path before use.
    QTest::newRow("a local picture") << "<img src=\"%1\">";
    QTest::newRow("a device") << "<img src=/dev/zero>";
    QTest::newRow("tables nested 20 deep") << nestedTables(20);
}

void TestPlainText::channelRowsAndToolTips()
{
    QFETCH(QString, name);
    name.replace(QStringLiteral("%1"), m_bigPicture);
    Form1Fixture f;
    f.folders.writeAppFile(QStringLiteral("Settings.ini"), "[GENERAL]\r\nAUTOUPDATE=0\r\n");
    f.writeTv(chnSection(QStringLiteral("UK"), {name, QStringLiteral("Plain")}));
    f.make();
    QCOMPARE(f.shownRows(), QStringList({name, QStringLiteral("Plain")}));
    QLabel *row = f.row(0);
    // Rows are plain-text labels. A height under 100 shows the picture was not loaded.
    QCOMPARE(row->textFormat(), Qt::PlainText);
    QVERIFY(row->sizeHint().height() < 100);

    // The tool tip set when the mouse moves over the rows.
    QMouseEvent move(QEvent::MouseMove, QPointF(6, 6), row->mapToGlobal(QPointF(6, 6)),
                     Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(row, &move);
    QCOMPARE(shownToolTip(row->toolTip()), name);
    // The real tool tip is shown and found among the top-level widgets as the visible QTipLabel.
    // It must stay under 200 high, and is hidden afterwards so that later checks do not see it.
    QToolTip::showText(row->mapToGlobal(QPoint(5, 5)), row->toolTip(), row);
    QWidget *tip = nullptr;
    for (QWidget *w : QApplication::topLevelWidgets()) {
        if (w->inherits("QTipLabel") && w->isVisible())
            tip = w;
    }
    QVERIFY(tip);
    QVERIFY(tip->sizeHint().height() < 200);
    QToolTip::hideText();

    // Clicked and connected by exactly that name.
    QTest::mouseClick(row, Qt::LeftButton);
    // The click connects using exactly the name as written.
    QCOMPARE(f.form().connectchannel(), name);
}

void TestPlainText::streamNameInTheTopBar()
{
    Form1Fixture f;
    f.folders.writeAppFile(QStringLiteral("Settings.ini"), "[GENERAL]\r\nAUTOUPDATE=0\r\n");
    f.writeTv(chnSection(QStringLiteral("UK"), {QStringLiteral("A")}));
    f.make();
    // A radio server names its station: the icy-name header ends up here.
    const QString name = QStringLiteral("<img src=\"%1\">").arg(m_bigPicture);
    MediaInfo media;
    media.name = name;
    f.player()->setCurrentMedia(media);
    // Once the player reports its state, SName must show the media name as plain text.
    f.player()->setState(3, QStringLiteral("Playing"));
    auto *sname = f.child<QLabel>(QStringLiteral("SName"));
    QCOMPARE(sname->text(), name);
    QCOMPARE(sname->textFormat(), Qt::PlainText);
    QMouseEvent move(QEvent::MouseMove, QPointF(4, 4), sname->mapToGlobal(QPointF(4, 4)),
                     Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(sname, &move);
    QCOMPARE(shownToolTip(sname->toolTip()), name);
}

void TestPlainText::listNameOfAnAdditionalList()
{
    Form1Fixture f;
    f.folders.writeAppFile(QStringLiteral("Settings.ini"), "[GENERAL]\r\nAUTOUPDATE=0\r\n");
    f.writeTv(chnSection(QStringLiteral("UK"), {QStringLiteral("A")}));
    // The list name becomes a file name, so markup without a slash can appear in it.
    const QString list = QStringLiteral("<b>Sport"); // a file name holds no "/"
    f.folders.writeAppFile(list + QStringLiteral(".chn"),
                           chnSection(QStringLiteral("Football"), {QStringLiteral("Goal")}));
    Form1 &form = f.make();
    form.loadAdditionalList(list);
    auto *label8 = f.child<QLabel>(QStringLiteral("Label8"));
    QCOMPARE(label8->text(), list);
    QCOMPARE(label8->textFormat(), Qt::PlainText);
    QCOMPARE(f.shownRows(), QStringList{QStringLiteral("Goal")});
}

void TestPlainText::streamInformationFields()
{
    Form1Fixture f;
    f.folders.writeAppFile(QStringLiteral("Settings.ini"), "[GENERAL]\r\nAUTOUPDATE=0\r\n");
    const QString channel = QStringLiteral("<img src=\"%1\">").arg(m_bigPicture);
    f.writeTv(chnSection(QStringLiteral("UK"), {channel}));
    f.make();
    QTest::mouseClick(f.row(0), Qt::LeftButton);
    MediaInfo media;
    media.name = nestedTables(20);
    media.sourceURL = QStringLiteral("http://s/<b>a</b>");
    f.player()->setCurrentMedia(media);
    NetworkInfo network;
    network.bitRate = 128000;
    network.sourceProtocol = QStringLiteral("<i>http</i>");
    f.player()->setNetwork(network);

    // StrInfo is built directly, and one tick() fills its fields from the player.
    StrInfo info(&f.form());
    info.tick();
    const auto value = [&info](const char *name) {
        return info.findChild<QLabel *>(QLatin1String(name));
    };
    QCOMPARE(value("listname")->text(), channel);
    QCOMPARE(value("sname")->text(), media.name);
    // The protocol is shown in single quotes with its tags kept.
    QCOMPARE(value("proto")->text(), QStringLiteral("'<i>http</i>'"));
    // Every label must be plain text and small. Every non-empty label other than concode must be
    // white.
    for (QLabel *label : info.findChildren<QLabel *>()) {
        QCOMPARE(label->textFormat(), Qt::PlainText);
        QVERIFY2(label->sizeHint().height() < 100, qPrintable(label->objectName()));
        // Captions and values are white.
        if (!label->text().isEmpty() && label->objectName() != QLatin1String("concode"))
            QCOMPARE(label->palette().color(label->foregroundRole()), QColor(Qt::white));
    }
}

void TestPlainText::favouritesRows()
{
    Form1Fixture f;
    f.folders.writeAppFile(QStringLiteral("Settings.ini"), "[GENERAL]\r\nAUTOUPDATE=0\r\n");
    f.writeTv(chnSection(QStringLiteral("UK"), {QStringLiteral("A")}));
    f.make();
    // registerAllForms makes Favs available to Forms::show.
    registerAllForms();
    const QString name = QStringLiteral("<img src=\"%1\">").arg(m_bigPicture);
    // Writes one favourite for "Web TV" that points at TV.chn.
    QVERIFY(FavouritesFile::write(QStringLiteral("Web TV"), name,
                                  f.folders.appFile(QStringLiteral("TV.chn"))));
    QWidget *favs = Forms::instance().show(QStringLiteral("Favs"), &f.form());
    QVERIFY(favs);
    auto *row = favs->findChild<QLabel *>(QStringLiteral("Chandisplay1(0)"));
    QCOMPARE(row->text(), name);
    QVERIFY(row->sizeHint().height() < 100);
    QMouseEvent move(QEvent::MouseMove, QPointF(4, 4), row->mapToGlobal(QPointF(4, 4)),
                     Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(row, &move);
    QCOMPARE(shownToolTip(row->toolTip()), name);
}

void TestPlainText::htmlViewReadsNoDevice()
{
    // A page shown from this computer may load its pictures from disk, but
    // never read a device: /dev/zero would be read for ever.
    HtmlView view;
    view.resize(300, 200);
    // The about: page holds a paragraph, a device picture and the large local picture.
    view.navigate(QStringLiteral("about:<p>before</p><img src=\"/dev/zero\"><img src=\"%1\">")
                      .arg(m_bigPicture));
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    // Text is there, so loading went on past /dev/zero.
    QVERIFY(view.toPlainText().startsWith(QStringLiteral("before")));
    // The ordinary picture file still shows.
    QVERIFY(view.document()->size().height() >= 2000);
}

void TestPlainText::languageTextsAreWords()
{
    // A language file is a file too: its texts become captions and tool tips.
    Form1Fixture f;
    // The Odd section puts the img tag into the WebTV caption and the RSSMouseOver tool tip.
    f.folders.writeAppFile(QStringLiteral("Settings.ini"),
                           "[GENERAL]\r\nAUTOUPDATE=0\r\nLanguage=Odd\r\n");
    const QString picture = QStringLiteral("<img src=\"%1\">").arg(m_bigPicture);
    f.folders.writeAppFile(QStringLiteral("Language.dll"),
                           "[Odd]\r\nWebTV=" + picture.toUtf8() +
                               "\r\nRSSMouseOver=" + picture.toUtf8() + "\r\n");
    f.writeTv(chnSection(QStringLiteral("UK"), {QStringLiteral("A")}));
    f.make();
    auto *label1 = f.child<QLabel>(QStringLiteral("Label1"));
    QCOMPARE(label1->text(), picture);
    QVERIFY(label1->sizeHint().height() < 100);
    // Picture13's tool tip comes from RSSMouseOver.
    QCOMPARE(shownToolTip(f.child(QStringLiteral("Picture13"))->toolTip()), picture);
}

void TestPlainText::messageBoxesQuoteNamesAsWritten()
{
    // The real message boxes, closed as soon as they are up.
    const QString name = QStringLiteral("<img src=\"%1\">").arg(m_bigPicture);
    QList<Qt::TextFormat> formats;
    QStringList texts;
    // Records the text and format of whatever modal message box is up, then closes it with No, so
    // askYesNo returns false. It does nothing if no box is active.
    const auto closeBox = [&] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box)
            return;
        formats << box->textFormat();
        texts << box->text();
        box->done(QMessageBox::No);
    };
    // A zero-delay timer fires inside the box's own event loop. One is queued before each box.
    QTimer::singleShot(0, closeBox);
    showMessage(nullptr, name);
    QTimer::singleShot(0, closeBox);
    QVERIFY(!askYesNo(nullptr, QStringLiteral("Remove?\n") + name));
    QCOMPARE(texts, (QStringList{name, QStringLiteral("Remove?\n") + name}));
    QCOMPARE(formats, (QList<Qt::TextFormat>{Qt::PlainText, Qt::PlainText}));
}

QTEST_MAIN(TestPlainText)
#include "test_plain_text.moc"
