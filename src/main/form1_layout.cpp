// Placement of the main window's controls when its size changes.
#include "main/form1.h"

#include "main/channel_rows.h"
#include "main/form1_widgets.h"
#include "player/media_player.h"
#include "widgets/picture_box.h"

#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QScrollBar>
#include <QSignalBlocker>

namespace {

// Width of the label's current text in its own font plus padding; for example, a 40px text with
// padding 6 gives 46.
int textWidth(const QLabel *label, int padding)
{
    return label->fontMetrics().horizontalAdvance(label->text()) + padding;
}

} // namespace

void Form1::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    relayout();
}

void Form1::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    // Leaving full screen need not resize the window (a window manager may
    // restore the same size), yet the video must go back to its place.
    if (event->type() == QEvent::WindowStateChange)
        relayout();
}

void Form1::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // The frame is known once the window is on screen.
    applyMinimumSize();
    relayout();
}

// For example, an outer minimum of 800x600 with a frame adding 16x39 gives a client minimum of
// 784x561. Before the window is visible the frame counts as zero, and any result below 1 is raised
// to 1. setMinimumSize is called only on a change, because it can resize the window.
void Form1::applyMinimumSize()
{
    // The minimum is an outer size; the frame's share is taken off the client.
    QSize frame(0, 0);
    if (isVisible())
        frame = frameGeometry().size() - geometry().size();
    const QSize outer = MainLayout::minimumOuterSize();
    const QSize client(std::max(1, outer.width() - frame.width()),
                       std::max(1, outer.height() - frame.height()));
    if (minimumSize() != client)
        setMinimumSize(client);
}

// Collects what MainLayout::compute needs from the live widgets. Caption heights never go below
// kCaptionHeight and Combo2 is at least 22px. Text widths get small paddings, and Label9's top is
// its current y from buildLeftColumn's placement.
MainLayout::Metrics Form1::layoutMetrics() const
{
    MainLayout::Metrics m;
    m.abcapHeight = std::max(MainLayout::kCaptionHeight, abcap->fontMetrics().height() + 2);
    m.combo2Height = std::max(22, Combo2->sizeHint().height());
    m.label17Height = std::max(MainLayout::kCaptionHeight, Label17->fontMetrics().height() + 2);
    m.label9Top = Label9->y();
    m.label11Width = textWidth(Label11, 6);
    m.label12Width = textWidth(Label12, 2);
    m.label14Width = textWidth(Label14, 2);
    m.tnlmtxtSize = tnlmtxt->sizeHint();
    m.tnlmverSize = tnlmver->sizeHint();
    return m;
}

// m_inRelayout drops nested calls, such as a resize brought on by applyMinimumSize or by the
// geometry changes below, so only one pass runs at a time.
void Form1::relayout()
{
    if (m_inRelayout)
        return;
    m_inRelayout = true;

    // m_btncount counts the rows visible when this pass starts, before extra rows are shown or
    // hidden below.
    m_btncount = lastVisibleRow() + 1;
    applyMinimumSize();

    const MainLayout::Geometry g = MainLayout::compute(size(), layoutMetrics());

    Line1->setGeometry(g.line1);
    Mback->setGeometry(g.mback);
    statpictop->setGeometry(g.statpictop);
    statpic->setGeometry(g.statpic);
    paintBars();
    // While full screen the video covers the window; it returns to its place
    // with the relayout that follows the end of full screen.
    if (!(m_player && m_player->fullScreen()))
        m_playerSurface->setGeometry(g.player);
    // The frame is one pixel larger on every side so its border shows around the video rectangle,
    // and it is placed even while the player is full screen.
    m_playerFrame->setGeometry(g.player.adjusted(-1, -1, 1, 1));

    abcap->setGeometry(g.abcap);
    Picture16->setGeometry(g.picture16);
    Combo2->setGeometry(g.combo2);
    Label17->setGeometry(g.label17);
    Badge->setGeometry(g.badge);
    Badge->setVisible(g.badgeVisible);

    Label11->setGeometry(g.label11);
    Image7->setGeometry(g.image7);
    connectwebsite->setGeometry(g.connectwebsite);
    Label12->setGeometry(g.label12);
    Image10->setGeometry(g.image10);
    connectquality->setGeometry(g.connectquality);
    Label14->setGeometry(g.label14);
    Image8->setGeometry(g.image8);
    connectbitrate->setGeometry(g.connectbitrate);

    connecticon->setGeometry(g.connecticon);
    soundimage->setGeometry(g.soundimage);
    infoimage->setGeometry(g.infoimage);
    // wwwimage takes infoimage's size, shifted right by infoimage's width plus 4px.
    wwwimage->setGeometry(g.infoimage.translated(g.infoimage.width() + 4, 0));
    connectcap->setGeometry(g.connectcap);

    Label8->setGeometry(g.label8);
    Line3->setGeometry(g.line3);
    SName->setGeometry(g.sname);
    tnlmtxt->setGeometry(g.tnlmtxt);
    tnlmver->setGeometry(g.tnlmver);
    NewsImage->setGeometry(g.newsImage);

    PictureButton *const buttons[] = {Picture8, Picture9, Picture10, Picture11};
    ClickLabel *const captions[] = {stoptxt, favtxt, Fulltxt, contxt};
    for (size_t i = 0; i < 4; ++i) {
        buttons[i]->setGeometry(g.buttons[i]);
        captions[i]->setGeometry(g.captions[i]);
    }

    VScroll1->setGeometry(g.vscroll);
    // Extra row k is shown only when k < g.extraRows. For example, extraRows 2 shows extra rows 0
    // and 1 with labels kAlwaysVisible and kAlwaysVisible + 1, and hides the rest.
    for (int k = 0; k < MainLayout::kExtraRows; ++k) {
        const bool shown = k < g.extraRows;
        ExtraButton[size_t(k)]->setVisible(shown);
        chandisplay1[size_t(ChannelRows::kAlwaysVisible + k)]->setVisible(shown);
    }

    // Must follow the visibility changes above, since refillRows asks lastVisibleRow, which reads
    // them.
    refillRows();

    extrainfo->setGeometry(g.extrainfo);
    statusinfo->setGeometry(g.statusinfo);
    status->setGeometry(g.status);
    Line4->setGeometry(g.line4);
    Line2->setGeometry(g.line2);

    m_inRelayout = false;
}

// Refills the row texts for the current scroll value and the current number of visible rows. When
// ChannelRows returns a result, the scroll range and value are set from it with signals blocked,
// so no valueChanged is emitted.
void Form1::refillRows()
{
    const std::optional<ChannelRows::Refill> refill =
        ChannelRows::refillRows(m_List1, m_rowTexts, lastVisibleRow(), VScroll1->value());
    showRows();
    if (!refill)
        return;
    const QSignalBlocker blocker(VScroll1);
    VScroll1->setRange(0, refill->scrollMaximum);
    VScroll1->setValue(refill->firstShown);
}

void Form1::paintBars()
{
    paintBottomBar(statpic);
    paintTopBar(statpictop);
}
