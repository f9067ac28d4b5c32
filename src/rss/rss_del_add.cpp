/*
 * One dialog serves two modes: adding a feed by hand, with address and name fields and Save, and
 * confirming the deletion of a named feed, with a caption and Yes. setMode() decides which
 * controls are visible, which button is the default, the title and the fixed height; openAdd() and
 * openDelete() fill the fields first, then switch mode and show the dialog. Save and Yes check
 * their input, call into FeedStore and report every outcome in the reader's status line through
 * tell(). On success the reader's feed list is refreshed and the dialog closes, which deletes it
 * because WA_DeleteOnClose is set.
 */
#include "rss/rss_del_add.h"

#include "platform/app_error.h"
#include "rss/feed_name_validator.h"
#include "rss/feed_store.h"
#include "rss/rss_feeder.h"
#include "settings/captions.h"
#include "widgets/picture_box.h"
#include "widgets/window_look.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>

namespace {
constexpr int kWidth = 400;
// Height of the gradient bars; the layout margins add it to the top and bottom so the fields never
// sit under a bar.
constexpr int kBarHeight = 18;

QLabel *captionLabel(const QString &name, const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(name);
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(Qt::AlignCenter);
    label->setWordWrap(true);
    return label;
}

QPushButton *button(const QString &name, const QString &text, QWidget *parent)
{
    auto *b = new QPushButton(text, parent);
    b->setObjectName(name);
    b->setMinimumWidth(96);
    return b;
}

// "description:number", the form the reader shows a failed file operation in.
QString failureText(const AppError &error)
{
    // An error with description "Access denied" and number 5 gives "Access denied:5".
    return error.description + QLatin1Char(':') + QString::number(error.number);
}

bool isWebAddress(const QString &address)
{
    const QUrl url(address, QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    return url.isValid() && !url.host().isEmpty() &&
           (scheme == QLatin1String("http") || scheme == QLatin1String("https"));
}
} // namespace

RSSDelAdd::RSSDelAdd(QWidget *owner)
    : QWidget(owner, WindowLook::dialogWindowFlags()), m_reader(qobject_cast<RSSFeeder *>(owner))
{
    setObjectName(QStringLiteral("RSSDelAdd"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("RSS"));
    WindowLook::applyDarkLook(this);
    WindowLook::centreOnFirstShow(this);
    setFixedWidth(kWidth);

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(20, kBarHeight + 14, 20, kBarHeight + 14);
    column->setSpacing(8);

    Label2 = captionLabel(QStringLiteral("Label2"),
                          QStringLiteral("Please Enter The Url of Your New RSS Feed"), this);
    RSSURL = new QLineEdit(this);
    RSSURL->setObjectName(QStringLiteral("RSSURL"));
    RSSURL->setPlaceholderText(QStringLiteral("https://"));
    Label3 = captionLabel(QStringLiteral("Label3"),
                          QStringLiteral("Please Give Your New Feed A Name"), this);
    RSSName = new QLineEdit(this);
    RSSName->setObjectName(QStringLiteral("RSSName"));
    RSSName->setAlignment(Qt::AlignCenter);
    RSSName->setValidator(new FeedNameValidator(RSSName));
    RSSURL->setAccessibleName(Label2->text());
    RSSName->setAccessibleName(Label3->text());

    Label1 = captionLabel(QStringLiteral("Label1"),
                          QStringLiteral("Are You Sure You Want To Delete RSS Feed"), this);
    RSSFilename = captionLabel(QStringLiteral("RSSFilename"), QString(), this);
    QFont bold = RSSFilename->font();
    bold.setBold(true);
    RSSFilename->setFont(bold);

    column->addWidget(Label2);
    column->addWidget(RSSURL);
    column->addSpacing(4);
    column->addWidget(Label3);
    column->addWidget(RSSName);
    column->addWidget(Label1);
    column->addWidget(RSSFilename);
    column->addSpacing(6);

    auto *buttons = new QHBoxLayout;
    Command2 = button(QStringLiteral("Command2"), QStringLiteral("Cancel"), this);
    SaveFeed = button(QStringLiteral("SaveFeed"), QStringLiteral("Save RSS"), this);
    Command1 = button(QStringLiteral("Command1"), QStringLiteral("Yes"), this);
    buttons->addWidget(Command2);
    buttons->addStretch(1);
    buttons->addWidget(SaveFeed);
    buttons->addWidget(Command1);
    column->addLayout(buttons);

    connect(SaveFeed, &QPushButton::clicked, this, &RSSDelAdd::saveFeed);
    connect(Command1, &QPushButton::clicked, this, &RSSDelAdd::deleteFeed);
    connect(Command2, &QPushButton::clicked, this, &QWidget::close);
    connect(RSSName, &QLineEdit::returnPressed, this, &RSSDelAdd::saveFeed);

    // Captions are applied before setMode() so the fixed height it computes from sizeHint() fits
    // the translated, word-wrapped text.
    applyLanguage();
    setMode(true);
}

void RSSDelAdd::applyLanguage()
{
    applyCaptions(this, QStringLiteral("RSSDelAdd"));
}

// Falls back to the loaded RSSFeeder form; the result can still be null, and then tell() drops its
// message and no list is refreshed.
RSSFeeder *RSSDelAdd::reader() const
{
    if (m_reader)
        return m_reader;
    return qobject_cast<RSSFeeder *>(Forms::instance().loaded(QStringLiteral("RSSFeeder")));
}

void RSSDelAdd::tell(const QString &text)
{
    if (RSSFeeder *r = reader())
        r->setStatusInfo(text);
}

void RSSDelAdd::setMode(bool add)
{
    m_addMode = add;
    for (QWidget *w : std::initializer_list<QWidget *>{Label2, RSSURL, Label3, RSSName, SaveFeed})
        w->setVisible(add);
    for (QWidget *w : std::initializer_list<QWidget *>{Label1, RSSFilename, Command1})
        w->setVisible(!add);
    setWindowTitle(add ? QStringLiteral("RSS: Add New RSS Feed (Manual)")
                       : QStringLiteral("RSS: Delete RSS Feed"));
    SaveFeed->setDefault(add);
    Command1->setDefault(!add);
    // The layout is activated first so that sizeHint() counts only the widgets just made visible;
    // the height is then fixed to fit exactly this mode.
    layout()->activate();
    setFixedHeight(sizeHint().height());
    // The bars are created on the first call only. Later calls change the height, so the bottom
    // bar is moved to the new bottom edge and repainted, while the top bar stays at y 0.
    if (!m_bars.top) {
        m_bars = WindowLook::addGradientBars(this, kBarHeight);
    } else {
        m_bars.bottom->setGeometry(0, height() - kBarHeight, width(), kBarHeight);
        paintBottomBar(m_bars.bottom);
    }
}

void RSSDelAdd::openAdd()
{
    // Both fields are cleared because the dialog can be reused and would otherwise show the last
    // entry.
    RSSURL->clear();
    RSSName->clear();
    setMode(true);
    show();
    raise();
    activateWindow();
    RSSURL->setFocus();
}

void RSSDelAdd::openDelete(const QString &name)
{
    // The caption is also the source of the name that deleteFeed() removes, so it must hold the
    // feed's exact name.
    RSSFilename->setText(name);
    setMode(false);
    show();
    raise();
    activateWindow();
}

void RSSDelAdd::saveFeed()
{
    const QString address = RSSURL->text().trimmed();
    // Names keep their inner blanks; blanks around a name make no file name.
    const QString name = RSSName->text().trimmed();
    if (address.isEmpty() || address == QLatin1String("http://www.")) {
        tell(QStringLiteral("No Url Entered for Your New RSS Feed"));
        return;
    }
    if (name.isEmpty()) {
        tell(QStringLiteral("No Name Entered for Your New RSS Feed"));
        return;
    }
    if (!isWebAddress(address)) {
        tell(QStringLiteral("Only http:// and https:// Addresses Can Be Read"));
        return;
    }
    // A returned error means the file was not made; the dialog stays open so the entry can be
    // corrected.
    if (const auto error = FeedStore::createFeed(name, address)) {
        tell(failureText(*error));
        return;
    }
    tell(name + QStringLiteral(" Save Completed"));
    if (RSSFeeder *r = reader())
        r->refreshFeeds();
    close();
}

void RSSDelAdd::deleteFeed()
{
    const QString name = RSSFilename->text();
    if (const auto error = FeedStore::deleteFeed(name)) {
        tell(failureText(*error));
        return;
    }
    tell(QStringLiteral("RSS ") + name + QStringLiteral(" Deleted..."));
    // The headlines are cleared whichever feed they came from, and refreshFeeds() finds the
    // deleted name gone, so no feed row stays selected.
    if (RSSFeeder *r = reader()) {
        r->refreshFeeds();
        r->clearHeadlines();
    }
    close();
}
