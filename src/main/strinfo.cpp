/*
 * Builds the stream information tool window and refreshes it from the main window's player on a
 * 600 ms timer. The constructor lays out a bold channel line, a name/type/bitrate/location grid, a
 * read-only source address field and a four-row grid of smaller captioned figures, with every
 * value starting as "N/A:" or "N/A". Each tick asks Forms for the main window, then for its
 * player, and rewrites the existing labels in place; tick creates no widgets. The same tick is
 * also handed to WindowLook as the first-show callback, so filling the window does not have to
 * wait for Timer1.
 */
#include "main/strinfo.h"

#include "forms/forms.h"
#include "main/playback_state.h"
#include "player/media_player.h"
#include "text/plain_text.h"
#include "widgets/picture_box.h"
#include "widgets/window_look.h"

#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QTimer>
#include <QVBoxLayout>

namespace {
// The window has a fixed size, and the body between the two gradient bars is kHeight minus two bar
// heights: 336 - 2 * 22 = 292 pixels tall.
constexpr int kWidth = 320;
constexpr int kHeight = 336;
constexpr int kBarHeight = 22;
// This placeholder is the starting text of every label made by addValue, and of concode, until a
// tick overwrites it.
const QString kUnknown = QStringLiteral("N/A:");

// A one-line label that keeps its whole text but shows what does not fit
// with an ellipsis in the middle, so long addresses never widen the window.
class ElidedLabel : public QLabel {
public:
    using QLabel::QLabel;
    // Both hints return a width of 1, so the layout can shrink the label to whatever the column
    // allows instead of widening the fixed-size window. The height still follows the font, so one
    // line stays visible.
    QSize minimumSizeHint() const override { return {1, QLabel::minimumSizeHint().height()}; }
    QSize sizeHint() const override { return {1, QLabel::sizeHint().height()}; }

protected:
    // The label draws its own text, shortened with a middle ellipsis to the contents width. text()
    // still returns the whole value; only the painting is shortened.
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setPen(palette().color(foregroundRole()));
        const QRect area = contentsRect();
        painter.drawText(area, int(alignment()),
                         fontMetrics().elidedText(text(), Qt::ElideMiddle, area.width()));
    }
};

// Captions are white like the values they name.
QLabel *caption(const QString &text, QWidget *parent)
{
    // The text is plain, so a colon or an angle bracket in a caption is never read as markup. The
    // white palette is set on this label alone, not on its parent.
    auto *label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    QPalette pal = label->palette();
    pal.setColor(QPalette::WindowText, Qt::white);
    label->setPalette(pal);
    return label;
}
} // namespace

// This keeps the window's rate labels on the same formatting as Playback::bitRateText. For
// example, 1536000 becomes "1536kbps".
QString kbpsText(qint64 bitsPerSecond)
{
    return Playback::bitRateText(bitsPerSecond);
}

// The owner is passed as the Qt parent, so the window is destroyed with its owner. With
// WA_DeleteOnClose, closing the window also destroys it, and with it Timer1, which ends the
// refreshing.
StrInfo::StrInfo(QWidget *owner) : QWidget(owner, WindowLook::toolWindowFlags())
{
    setObjectName(QStringLiteral("StrInfo"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QString());
    setFixedSize(kWidth, kHeight);
    WindowLook::applyDarkLook(this, 8);

    // The bars fill the top and bottom kBarHeight rows. The body is placed between them by
    // absolute geometry, not by a layout.
    const WindowLook::GradientBars bars = WindowLook::addGradientBars(
        this, kBarHeight, QStringLiteral("gradtop"), QStringLiteral("gradbottom"));
    gradtop = bars.top;
    gradbottom = bars.bottom;
    // Giving tick as the first-show callback lets the values be filled before Timer1's first 600
    // ms timeout.
    WindowLook::centreOnFirstShow(this, [this] { tick(); });

    auto *body = new QWidget(this);
    body->setGeometry(0, kBarHeight, kWidth, kHeight - 2 * kBarHeight);
    auto *column = new QVBoxLayout(body);
    column->setContentsMargins(8, 6, 8, 6);
    column->setSpacing(4);

    // addValue parents each label to the window itself; adding the label to one of body's layouts
    // then moves it under body.
    listname = addValue(QStringLiteral("listname"), kUnknown);
    QFont bold = listname->font();
    bold.setBold(true);
    bold.setPointSizeF(9.5);
    listname->setFont(bold);
    column->addWidget(listname);

    auto *top = new QGridLayout;
    top->setHorizontalSpacing(8);
    top->setVerticalSpacing(3);
    top->setColumnStretch(1, 1);
    // sname is a wrapping QLabel rather than an ElidedLabel, so a long name runs onto a second
    // line. Its Ignored horizontal policy keeps it from widening the column.
    sname = new QLabel(QStringLiteral("N/A"), body);
    sname->setObjectName(QStringLiteral("sname"));
    // The media name comes from the stream: shown as written, never as markup.
    sname->setTextFormat(Qt::PlainText);
    sname->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    sname->setWordWrap(true);
    sname->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // The height is two line spacings plus 2 pixels, so any text past the second line is cut off.
    // For example, a line spacing of 15 gives 32 pixels.
    sname->setFixedHeight(2 * fontMetrics().lineSpacing() + 2);
    typex = addValue(QStringLiteral("typex"), kUnknown);
    type2 = addValue(QStringLiteral("type2"), kUnknown);
    bitrate = addValue(QStringLiteral("bitrate"), kUnknown);
    location = addValue(QStringLiteral("location"), kUnknown);
    // Column 1 stretches, so the captions in column 0 keep their own width. type2 sits in row 2,
    // under the same "Type:" caption as typex.
    top->addWidget(caption(QStringLiteral("Name:"), body), 0, 0, Qt::AlignTop);
    top->addWidget(sname, 0, 1);
    top->addWidget(caption(QStringLiteral("Type:"), body), 1, 0, Qt::AlignTop);
    top->addWidget(typex, 1, 1);
    top->addWidget(type2, 2, 1);
    top->addWidget(caption(QStringLiteral("Bitrate:"), body), 3, 0);
    top->addWidget(bitrate, 3, 1);
    top->addWidget(caption(QStringLiteral("Location:"), body), 4, 0);
    top->addWidget(location, 4, 1);
    column->addLayout(top);

    column->addWidget(caption(QStringLiteral("Source Location:"), body));
    // Using a read-only line edit instead of a label lets the user select and scroll a source
    // address that is wider than the window.
    sourcelocation = new QLineEdit(QStringLiteral("N/A"), body);
    sourcelocation->setObjectName(QStringLiteral("sourcelocation"));
    sourcelocation->setReadOnly(true);
    sourcelocation->setAccessibleName(QStringLiteral("Source Location:"));
    sourcelocation->setFrame(false);
    sourcelocation->setStyleSheet(
        QStringLiteral("QLineEdit { background: #111518; color: white; border: 1px solid #2E363E;"
                       " border-radius: 3px; padding: 1px 4px; }"));
    column->addWidget(sourcelocation);

    column->addSpacing(6);
    auto *heading = caption(QStringLiteral("Additional Information:"), body);
    QFont headingFont = heading->font();
    headingFont.setBold(true);
    heading->setFont(headingFont);
    column->addWidget(heading);
    auto *line = new QFrame(body);
    line->setObjectName(QStringLiteral("Line1"));
    line->setFixedHeight(1);
    line->setAutoFillBackground(true);
    QPalette white = line->palette();
    white.setColor(QPalette::Window, Qt::white);
    line->setPalette(white);
    column->addWidget(line);

    auto *extra = new QGridLayout;
    extra->setHorizontalSpacing(4);
    extra->setVerticalSpacing(3);
    // The left values hold rates ("1536kbps"), the right ones short counts.
    extra->setColumnStretch(1, 1);
    // Column 2 is left empty as a 6-pixel gap between the two halves, and column 4 keeps at least
    // 38 pixels for the right-hand values.
    extra->setColumnMinimumWidth(2, 6);
    extra->setColumnMinimumWidth(4, 38);
    bw = addValue(QStringLiteral("bw"), kUnknown);
    rc = addValue(QStringLiteral("rc"), kUnknown);
    proto = addValue(QStringLiteral("proto"), kUnknown);
    // A plain label sized to its text, so a red code reads as a badge.
    concode = new QLabel(kUnknown, body);
    concode->setObjectName(QStringLiteral("concode"));
    concode->setTextFormat(Qt::PlainText);
    // The background is auto-filled so that the Window colour tick sets, red or black, is actually
    // painted behind the code.
    concode->setAutoFillBackground(true);
    concode->setContentsMargins(4, 0, 4, 0);
    fr = addValue(QStringLiteral("fr"), kUnknown);
    fs = addValue(QStringLiteral("fs"), kUnknown);
    pl = addValue(QStringLiteral("pl"), kUnknown);
    pr = addValue(QStringLiteral("pr"), kUnknown);
    // A size smaller, so the four columns fit the narrow window.
    QFont small = font();
    small.setPointSizeF(7.5);
    const QList<std::pair<QString, QLabel *>> left = {
        {QStringLiteral("Bandwidth:"), bw},
        {QStringLiteral("Reception Quality:"), rc},
        {QStringLiteral("Protocol:"), proto},
        {QStringLiteral("Connection Code:"), concode}};
    const QList<std::pair<QString, QLabel *>> right = {{QStringLiteral("Framerate:"), fr},
                                                       {QStringLiteral("Frames Skipped:"), fs},
                                                       {QStringLiteral("Packets Lost:"), pl},
                                                       {QStringLiteral("Packets Recovered:"), pr}};
    // Each row puts a caption and its value in columns 0 and 1, and a second pair in columns 3 and
    // 4. Only the Connection Code value is left-aligned, so it keeps its text width instead of
    // filling column 1, and its coloured background stays the size of the text.
    for (int row = 0; row < 4; ++row) {
        QLabel *leftCaption = caption(left[row].first, body);
        QLabel *rightCaption = caption(right[row].first, body);
        for (QLabel *label : {leftCaption, left[row].second, rightCaption, right[row].second})
            label->setFont(small);
        extra->addWidget(leftCaption, row, 0);
        extra->addWidget(left[row].second, row, 1,
                         left[row].second == concode ? Qt::AlignLeft : Qt::Alignment());
        extra->addWidget(rightCaption, row, 3);
        extra->addWidget(right[row].second, row, 4);
    }
    column->addLayout(extra);
    column->addStretch(1);

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(600);
    connect(Timer1, &QTimer::timeout, this, &StrInfo::tick);
    // The timer starts here, so the refreshing runs for the whole life of the window.
    Timer1->start();
}

// Every value label except sname, concode and the source field comes from here. Each is an
// ElidedLabel, so long text is shortened in the middle instead of widening the grid.
QLabel *StrInfo::addValue(const QString &name, const QString &text)
{
    auto *label = new ElidedLabel(text, this);
    label->setObjectName(name);
    // Names, addresses and protocols come from the stream and the lists.
    label->setTextFormat(Qt::PlainText);
    // The role is set explicitly because ElidedLabel's paintEvent takes its pen colour from
    // foregroundRole().
    label->setForegroundRole(QPalette::WindowText);
    return label;
}

void StrInfo::tick()
{
    // Without a main window, the tick returns at once and every label keeps its last value.
    MainWindowAccess *main = Forms::instance().mainWindow();
    if (!main)
        return;
    listname->setText(main->connectchannel());

    // Without a player, only the channel line has changed on this tick.
    MediaPlayer *player = main->player();
    if (!player)
        return;
    // The open state is shown as its bare number. Only PlaylistOpenNoMedia paints the badge red;
    // every other state paints it black.
    const int openState = player->openState();
    QPalette codePalette = concode->palette();
    codePalette.setColor(QPalette::Window, openState == OpenState::PlaylistOpenNoMedia
                                               ? QColor(Qt::red)
                                               : QColor(Qt::black));
    concode->setPalette(codePalette);
    concode->setText(QString::number(openState));

    const NetworkInfo network = player->network();
    // A zero bit rate counts as nothing streaming. The figures below then keep what they last
    // showed rather than being reset.
    if (network.bitRate == 0)
        return;

    const MediaInfo media = player->currentMedia();
    sourcelocation->setText(media.sourceURL);
    // Moving the cursor back to 0 makes a long address show its start rather than its end.
    sourcelocation->setCursorPosition(0);
    location->setText(player->URL());
    location->setToolTip(PlainText::toolTip(player->URL()));
    // A duration of exactly "00:00" is shown as "Live!"; any other duration string is shown as
    // given.
    type2->setText(media.durationString == QLatin1String("00:00") ? QStringLiteral("Live!")
                                                                  : media.durationString);
    bw->setText(kbpsText(network.bandWidth));
    sname->setText(media.name);
    bitrate->setText(kbpsText(network.bitRate));
    // A source width of 0 is shown as "AUDIO". Otherwise the picture size is shown, for example
    // 640 and 360 become "640x360".
    typex->setText(
        media.imageSourceWidth == 0
            ? QStringLiteral("AUDIO")
            : QStringLiteral("%1x%2").arg(media.imageSourceWidth).arg(media.imageSourceHeight));
    rc->setText(Playback::qualityText(network.receptionQuality));
    // A frame rate of 0 shows "N/A". Any other rate is shown with at most 4 significant digits,
    // for example 23.976 becomes "23.98" and 30 becomes "30".
    fr->setText(network.frameRate == 0 ? QStringLiteral("N/A")
                                       : QString::number(network.frameRate, 'g', 4));
    fs->setText(QString::number(network.framesSkipped));
    pl->setText(QString::number(network.lostPackets));
    // The protocol is wrapped in single quotes, so an empty protocol shows as '' rather than as a
    // blank.
    proto->setText(QLatin1Char('\'') + network.sourceProtocol + QLatin1Char('\''));
    pr->setText(QString::number(network.recoveredPackets));
}
