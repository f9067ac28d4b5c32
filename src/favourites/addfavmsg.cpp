/*
 * Builds the fixed-size add-to-favourites prompt and drives its three states: askToAdd offers a
 * channel with Yes and Cancel, while showAlreadyPresent and showNoFavourites only report. Each
 * entry point first calls resetTexts, so texts left by an earlier state are replaced, and the
 * first two store the section and list path that addConfirmed writes. Any shown result starts
 * Timer1, whose one-second ticks count up in Label4 until tick closes the window at the third. The
 * hidden labels savaddtxt, alreadyinlisttxt and nofavsfound hold the result texts, so language
 * captions replace them like the visible ones.
 */
#include "favourites/addfavmsg.h"

#include "favourites/favourites_file.h"
#include "forms/dialogs.h"
#include "settings/captions.h"
#include "widgets/window_look.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace {
constexpr int kWidth = 340;
constexpr int kHeight = 156;
constexpr int kBarHeight = 16;
constexpr int kCloseAfterTicks = 3;

const QString kQuestion = QStringLiteral("Would You Like to Add");
const QString kToYourFavourites = QStringLiteral("To Your Favourites.");
const QString kAdded = QStringLiteral("Successfully Added To Your Favourites");
const QString kAlreadyPresent = QStringLiteral("Already Present In Your Favourites");
const QString kNoFavourites = QStringLiteral("No Favourites Found, Please Add Some Favourites");
} // namespace

Addfavmsg::Addfavmsg(QWidget *owner) : QWidget(owner, WindowLook::toolWindowFlags())
{
    WindowLook::setUpFixedWindow(this, QStringLiteral("addfavmsg"), QSize(kWidth, kHeight));
    setWindowTitle(QString());
    WindowLook::addGradientBars(this, kBarHeight);

    QWidget *body = WindowLook::addBodyBetweenBars(this, kBarHeight);
    auto *column = new QVBoxLayout(body);
    column->setContentsMargins(14, 8, 14, 10);
    column->setSpacing(2);

    const auto makeLine = [body](const QString &name) {
        auto *label = new QLabel(body);
        label->setObjectName(name);
        // Channel names come from outside; plain text keeps Qt from guessing markup in them.
        label->setTextFormat(Qt::PlainText);
        label->setAlignment(Qt::AlignCenter);
        // Long channel names are cut rather than widening the fixed window.
        label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
        return label;
    };
    // Label2 carries the channel name that addConfirmed reads back as the favourite to write, so
    // it must hold the name unchanged.
    Label1 = makeLine(QStringLiteral("Label1"));
    Label2 = makeLine(QStringLiteral("Label2"));
    QFont bold = Label2->font();
    bold.setBold(true);
    bold.setPointSizeF(bold.pointSizeF() + 1);
    Label2->setFont(bold);
    Label3 = makeLine(QStringLiteral("Label3"));
    column->addStretch(1);
    column->addWidget(Label1);
    column->addWidget(Label2);
    column->addWidget(Label3);
    column->addStretch(1);

    // Texts the prompt shows in its lines; hidden, but captioned like the rest.
    const auto makeText = [this](const QString &name) {
        auto *label = new QLabel(this);
        label->setObjectName(name);
        label->setTextFormat(Qt::PlainText);
        label->hide();
        return label;
    };
    savaddtxt = makeText(QStringLiteral("savaddtxt"));
    alreadyinlisttxt = makeText(QStringLiteral("alreadyinlisttxt"));
    nofavsfound = makeText(QStringLiteral("nofavsfound"));

    Command1 = new QPushButton(body);
    Command1->setObjectName(QStringLiteral("Command1"));
    Command2 = new QPushButton(body);
    Command2->setObjectName(QStringLiteral("Command2"));
    for (QPushButton *button : {Command1, Command2}) {
        button->setMinimumWidth(84);
        button->setCursor(Qt::PointingHandCursor);
    }
    // Yes is the default button, so Enter confirms the add.
    Command1->setDefault(true);
    auto *buttons = new QHBoxLayout;
    buttons->setSpacing(10);
    buttons->addStretch(1);
    buttons->addWidget(Command1);
    buttons->addWidget(Command2);
    buttons->addStretch(1);
    column->addLayout(buttons);
    connect(Command1, &QPushButton::clicked, this, &Addfavmsg::addConfirmed);
    // Cancel closes the prompt without writing anything.
    connect(Command2, &QPushButton::clicked, this, &QWidget::close);

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    // One tick per second; kCloseAfterTicks ticks make the three-second display.
    Timer1->setInterval(1000);
    connect(Timer1, &QTimer::timeout, this, &Addfavmsg::tick);

    // Fills the texts before first use, so no label starts empty.
    resetTexts();
}

void Addfavmsg::applyLanguage()
{
    applyCaptions(this, QStringLiteral("addfavmsg"));
}

void Addfavmsg::resetTexts()
{
    Label1->setText(kQuestion);
    Label2->clear();
    Label3->setText(kToYourFavourites);
    savaddtxt->setText(kAdded);
    alreadyinlisttxt->setText(kAlreadyPresent);
    nofavsfound->setText(kNoFavourites);
    Command1->setText(QStringLiteral("Yes"));
    Command2->setText(QStringLiteral("Cancel"));
    // Captions come last, so the chosen language's texts replace the defaults just set.
    applyLanguage();
}

void Addfavmsg::askToAdd(const QString &name, const QString &section, const QString &listPath)
{
    // resetTexts does not restore visibility, so every widget the other states hide is shown again
    // below.
    resetTexts();
    Label2->setText(name);
    Listfilename = listPath;
    listname = section;
    for (QWidget *w : {static_cast<QWidget *>(Label1), static_cast<QWidget *>(Label2),
                       static_cast<QWidget *>(Label3), static_cast<QWidget *>(Command1),
                       static_cast<QWidget *>(Command2)})
        w->show();
    // A question never closes by itself: the counter is cleared and the timer stopped in case an
    // earlier result was still counting.
    Label4 = 0;
    Timer1->stop();
    present();
    Command1->setFocus();
}

void Addfavmsg::showAlreadyPresent(const QString &name, const QString &section,
                                   const QString &listPath)
{
    resetTexts();
    Label2->setText(name);
    Listfilename = listPath;
    listname = section;
    Label1->hide();
    Label2->show();
    // Taken from the hidden label, so the text follows the language captions.
    Label3->setText(alreadyinlisttxt->text());
    Label3->show();
    Command1->hide();
    Command2->hide();
    present();
    startCounting();
}

void Addfavmsg::showNoFavourites()
{
    resetTexts();
    Label1->hide();
    Label2->hide();
    // No channel is offered here, so listName() returns empty afterwards.
    listname.clear();
    Label3->setText(nofavsfound->text());
    Label3->show();
    Command1->hide();
    Command2->hide();
    present();
    startCounting();
}

void Addfavmsg::addConfirmed()
{
    // The name is read back from Label2, where askToAdd put it.
    const QString name = Label2->text();
    AppError error;
    if (!FavouritesFile::write(listname, name, Listfilename, &error)) {
        // On failure the buttons are removed and the window still closes after three seconds, as
        // after a success.
        showMessage(this, QStringLiteral("Error Saving Favourites:") + error.description +
                              QLatin1Char(':') + QString::number(error.number));
        Command1->hide();
        Command2->hide();
        startCounting();
        return;
    }
    // On success the name moves to the first line and the confirmation to the second.
    Label1->setText(name);
    Label1->show();
    Label2->setText(savaddtxt->text());
    Label3->hide();
    Command1->hide();
    Command2->hide();
    startCounting();
}

void Addfavmsg::tick()
{
    // Ticks arrive at one, two and three seconds; the third reaches kCloseAfterTicks and closes
    // the window.
    ++Label4;
    if (Label4 >= kCloseAfterTicks) {
        Timer1->stop();
        close();
    }
}

void Addfavmsg::startCounting()
{
    // Every result is shown for the full three seconds.
    Label4 = 0;
    // start() restarts a running timer, so the first tick is a full second away.
    Timer1->start();
}

void Addfavmsg::present()
{
    // raise brings a reused prompt that is already open to the front.
    show();
    raise();
}
