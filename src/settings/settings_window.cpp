/*
 * Builds and runs the settings window: two columns of framed controls above an exit button,
 * between two gradient bars. The constructor builds and connects the controls, registers the
 * window under "Settings", and then load() fills each control from the settings file. Only
 * activation signals are connected, so filling the controls programmatically stores nothing. Each
 * user action writes one setting at once, reports a failed write with its number and description,
 * and resets the control from the stored value. After captions are applied, fitToContents resizes
 * the fixed-size window to fit them.
 */
#include "settings/settings_window.h"

#include "forms/dialogs.h"
#include "forms/main_window_widget.h"
#include "platform/app_error.h"
#include "platform/folders.h"
#include "platform/shell.h"
#include "settings/captions.h"
#include "settings/language_file.h"
#include "settings/settings_file.h"
#include "widgets/picture_box.h"
#include "widgets/window_look.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QFontDatabase>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

namespace {
constexpr int kWidth = 640;
constexpr int kBarHeight = 22;
constexpr int kSampleSize = 8;
constexpr int kTitleMargin = 18; // beside a frame's title, within its border

const QString kClickToSelect = QStringLiteral("Click To Select");
const QString kDefault = QStringLiteral("Default");
const QString kAdult = QStringLiteral("18+");
const QString kEnglish = QStringLiteral("English");
const QString kDefaultFont = QStringLiteral("Arial");
// The one appearance the program has.
const QString kAppearance = QStringLiteral("Tuneloom Dark");

const char kStyle[] = R"(
QLabel, QCheckBox { color: white; }
QLabel:disabled, QCheckBox:disabled { color: #808080; }
QGroupBox { border: 1px solid #2E363E; border-radius: 4px; margin-top: 9px;
            padding: 10px 8px 8px 8px; }
QGroupBox::title { subcontrol-origin: margin; left: 9px; padding: 0 4px; color: #35C6B0; }
QComboBox { background: #111518; color: white; border: 1px solid #3A434C; border-radius: 3px;
            padding: 2px 6px; min-height: 18px; }
QComboBox:hover { border-color: #35C6B0; }
QComboBox:disabled { color: #7A838C; border-color: #2A3036; }
QComboBox QAbstractItemView { background: #111518; color: white; border: 1px solid #3A434C;
                              selection-background-color: #35C6B0; selection-color: black;
                              outline: 0; }
QPushButton { background: #262C32; color: white; border: 1px solid #3A434C; border-radius: 3px;
              padding: 4px 12px; min-height: 16px; }
QPushButton:hover { border-color: #35C6B0; }
QPushButton:pressed { background: #1A1F24; }
QPushButton:disabled { color: #6A737C; border-color: #2A3036; }
QCheckBox::indicator { width: 14px; height: 14px; border: 1px solid #3A434C; border-radius: 2px;
                       background: #111518; }
QCheckBox::indicator:checked { background: #35C6B0; border-color: #35C6B0; }
QCheckBox::indicator:hover { border-color: #35C6B0; }
)";

QPushButton *button(const QString &name, const QString &text, QWidget *parent)
{
    auto *b = new QPushButton(text, parent);
    b->setObjectName(name);
    b->setCursor(Qt::PointingHandCursor);
    return b;
}

QComboBox *combo(const QString &name, QWidget *parent)
{
    auto *c = new QComboBox(parent);
    c->setObjectName(name);
    // Typed text could never be a choice here (a list name ends in a delete).
    c->setEditable(false);
    // Sizes the list to ten characters plus an icon, not to its longest entry, so the long font
    // family names in Combo2 do not widen the window.
    c->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    c->setMinimumContentsLength(10);
    return c;
}

QGroupBox *frame(const QString &name, const QString &title, QWidget *parent)
{
    auto *f = new QGroupBox(title, parent);
    f->setObjectName(name);
    return f;
}

// Shows `text` in a non-editable list: its entry when there is one, else
// as the text shown while nothing is chosen.
void showText(QComboBox *c, const QString &text)
{
    // The match is exact and case-sensitive: "english" does not find "English", so it becomes
    // placeholder text with no entry selected.
    const int index = c->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (index < 0)
        c->setPlaceholderText(text);
    // With index -1 nothing is selected, so the placeholder just set is what shows; when the text
    // is found, the selected entry hides any earlier placeholder.
    c->setCurrentIndex(index);
}
} // namespace

Settings::Settings(QWidget *owner) : QWidget(owner, WindowLook::toolWindowFlags())
{
    setObjectName(QStringLiteral("Settings"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Settings"));
    WindowLook::applyDarkLook(this);
    setStyleSheet(QLatin1String(kStyle));
    WindowLook::centreOnFirstShow(this);

    buildControls();
    connectControls();
    // The language refresh reaches the windows the registry knows.
    Forms::instance().add(QStringLiteral("Settings"), this);
    // load comes last because it needs every control built, and it writes values back before the
    // captions are applied.
    load();
}

void Settings::buildControls()
{
    // Only a starting size; fitToContents later fixes the final size from the layout.
    resize(kWidth, 400);
    const WindowLook::GradientBars bars = WindowLook::addGradientBars(this, kBarHeight);
    // The bars are kept so fitToContents can move and repaint them when the size changes.
    statpictop = bars.top;
    Statpic = bars.bottom;

    // m_body is not placed in a layout of the window; fitToContents positions it between the bars
    // by hand.
    m_body = new QWidget(this);
    auto *columns = new QHBoxLayout;
    columns->setSpacing(12);

    auto *left = new QVBoxLayout;
    left->setSpacing(10);
    left->addWidget(buildGeneralFrame());
    left->addWidget(buildRatingFrame());
    left->addWidget(buildUpdateFrame());
    left->addStretch(1);

    auto *right = new QVBoxLayout;
    right->setSpacing(10);
    right->addWidget(buildDownloadsFrame());
    right->addWidget(buildListsFrame());
    right->addWidget(buildConnectionFrame());
    right->addStretch(1);

    columns->addLayout(left, 1);
    columns->addLayout(right, 1);

    auto *bottom = new QHBoxLayout;
    bottom->addStretch(1);
    Command2 = button(QStringLiteral("Command2"), QStringLiteral("Exit Settings"), m_body);
    Command2->setMinimumWidth(120);
    bottom->addWidget(Command2);

    auto *column = new QVBoxLayout(m_body);
    column->setContentsMargins(14, 12, 14, 12);
    column->setSpacing(12);
    column->addLayout(columns);
    column->addLayout(bottom);
}

QGroupBox *Settings::buildGeneralFrame()
{
    Frame1 = frame(QStringLiteral("Frame1"), QStringLiteral("General Settings"), m_body);
    auto *grid = new QGridLayout(Frame1);
    grid->setHorizontalSpacing(10);
    grid->setVerticalSpacing(8);
    grid->setColumnStretch(1, 1);

    Label2 = new QLabel(QStringLiteral("Appearance:"), Frame1);
    Label2->setObjectName(QStringLiteral("Label2"));
    Combo1 = combo(QStringLiteral("Combo1"), Frame1);
    Combo1->addItem(kAppearance);
    // There is only one appearance, so the list is shown but cannot be changed.
    Combo1->setEnabled(false);
    Label1 = new QLabel(QStringLiteral("Language:"), Frame1);
    Label1->setObjectName(QStringLiteral("Label1"));
    Combo3 = combo(QStringLiteral("Combo3"), Frame1);
    // Shows "English" until load shows the stored language.
    Combo3->setPlaceholderText(kEnglish);
    grid->addWidget(Label2, 0, 0);
    grid->addWidget(Combo1, 0, 1);
    grid->addWidget(Label1, 1, 0);
    grid->addWidget(Combo3, 1, 1);

    Frame4 = frame(QStringLiteral("Frame4"), QStringLiteral("Font"), Frame1);
    auto *font = new QGridLayout(Frame4);
    font->setHorizontalSpacing(8);
    font->setVerticalSpacing(8);
    Combo2 = combo(QStringLiteral("Combo2"), Frame4);
    Combo2->setPlaceholderText(kDefault);
    Combo2->setEnabled(false); // the font can only be restored, not chosen
    Label3 = new QLabel(QStringLiteral("- Sample -"), Frame4);
    Label3->setObjectName(QStringLiteral("Label3"));
    Label3->setAlignment(Qt::AlignCenter);
    QFont sample(kDefaultFont);
    sample.setPointSizeF(8.25);
    Label3->setFont(sample);
    Command4 = button(QStringLiteral("Command4"), QStringLiteral("Restore Default"), Frame4);
    Command3 = button(QStringLiteral("Command3"), QStringLiteral("Apply"), Frame4);
    // Nothing in this window enables Apply; the font can only be restored, through Command4.
    Command3->setEnabled(false);
    font->addWidget(Combo2, 0, 0);
    font->addWidget(Label3, 0, 1);
    font->addWidget(Command4, 1, 0);
    font->addWidget(Command3, 1, 1);
    font->setColumnStretch(0, 1);
    grid->addWidget(Frame4, 2, 0, 1, 2);
    return Frame1;
}

QGroupBox *Settings::buildDownloadsFrame()
{
    Frame2 = frame(QStringLiteral("Frame2"), QStringLiteral("Vidzone Settings"), m_body);
    auto *outer = new QVBoxLayout(Frame2);
    Frame3 = frame(QStringLiteral("Frame3"), QStringLiteral("Saved Downloads Folder"), Frame2);
    outer->addWidget(Frame3);

    auto *inner = new QVBoxLayout(Frame3);
    inner->setSpacing(6);
    Saveaspath = new QLabel(Frame3);
    Saveaspath->setObjectName(QStringLiteral("Saveaspath"));
    // Plain text, so a folder name containing "<" is shown literally and not read as markup.
    Saveaspath->setTextFormat(Qt::PlainText);
    Saveaspath->setWordWrap(true);
    Saveaspath->setTextInteractionFlags(Qt::TextSelectableByMouse);
    Saveaspath->setStyleSheet(QStringLiteral(
        "#Saveaspath { background: #111518; border: 1px solid #2E363E; border-radius: 3px;"
        " padding: 4px 6px; }"));
    m_folderNote = new QLabel(Frame3);
    m_folderNote->setObjectName(QStringLiteral("folderNote"));
    m_folderNote->setTextFormat(Qt::PlainText);
    m_folderNote->setWordWrap(true);
    m_folderNote->setStyleSheet(QStringLiteral("#folderNote { color: #FFB347; }"));
    // Hidden until showDownloadsFolder finds something wrong with the folder.
    m_folderNote->hide();

    auto *buttons = new QHBoxLayout;
    Command6 = button(QStringLiteral("Command6"), QStringLiteral("Open Folder"), Frame3);
    Command1 = button(QStringLiteral("Command1"), QStringLiteral("Change"), Frame3);
    buttons->addWidget(Command6);
    buttons->addStretch(1);
    buttons->addWidget(Command1);
    inner->addWidget(Saveaspath);
    inner->addWidget(m_folderNote);
    inner->addLayout(buttons);
    return Frame2;
}

QGroupBox *Settings::buildListsFrame()
{
    Frame8 =
        frame(QStringLiteral("Frame8"), QStringLiteral("Additional Content Installed"), m_body);
    auto *row = new QHBoxLayout(Frame8);
    Combo5 = combo(QStringLiteral("Combo5"), Frame8);
    Command7 = button(QStringLiteral("Command7"), QStringLiteral("Remove"), Frame8);
    row->addWidget(Combo5, 1);
    row->addWidget(Command7);
    return Frame8;
}

QGroupBox *Settings::buildRatingFrame()
{
    Frame6 = frame(QStringLiteral("Frame6"), QStringLiteral("User Content Rating"), m_body);
    auto *row = new QHBoxLayout(Frame6);
    Combo4 = combo(QStringLiteral("Combo4"), Frame6);
    Combo4->setPlaceholderText(kDefault);
    row->addWidget(Combo4);
    return Frame6;
}

QGroupBox *Settings::buildUpdateFrame()
{
    Frame5 = frame(QStringLiteral("Frame5"), QStringLiteral("Update"), m_body);
    auto *row = new QHBoxLayout(Frame5);
    Check1 = new QCheckBox(QStringLiteral("Automatic Update Check"), Frame5);
    Check1->setObjectName(QStringLiteral("Check1"));
    Check1->setCursor(Qt::PointingHandCursor);
    row->addWidget(Check1);
    return Frame5;
}

QGroupBox *Settings::buildConnectionFrame()
{
    Frame7 = frame(QStringLiteral("Frame7"), QStringLiteral("Connection"), m_body);
    auto *row = new QHBoxLayout(Frame7);
    Command5 = button(QStringLiteral("Command5"), QStringLiteral("Connection Check"), Frame7);
    row->addWidget(Command5);
    row->addStretch(1);
    return Frame7;
}

void Settings::connectControls()
{
    // Only the user's choices count: filling the lists asks nothing.
    connect(Combo3, &QComboBox::activated, this,
            [this](int index) { chooseLanguage(Combo3->itemText(index)); });
    connect(Combo4, &QComboBox::activated, this,
            [this](int index) { chooseRating(Combo4->itemText(index)); });
    // Choosing a list only enables Remove; the removal itself waits for the button and a
    // confirmation.
    connect(Combo5, &QComboBox::activated, this, [this](int) { Command7->setEnabled(true); });
    connect(Check1, &QCheckBox::clicked, this, &Settings::setAutomaticUpdate);
    connect(Command1, &QPushButton::clicked, this, &Settings::changeDownloadsFolder);
    connect(Command6, &QPushButton::clicked, this, &Settings::openDownloadsFolder);
    connect(Command4, &QPushButton::clicked, this, &Settings::restoreDefaultFont);
    connect(Command7, &QPushButton::clicked, this, &Settings::removeSelectedList);
    connect(Command5, &QPushButton::clicked, this, [this] {
        // Owned by the main window, so that it stays when settings close.
        QWidget *main = mainWindowWidget();
        Forms::instance().show(QStringLiteral("ConnectionCheck"), main ? main : parentWidget());
    });
    // close deletes the window because of WA_DeleteOnClose.
    connect(Command2, &QPushButton::clicked, this, &QWidget::close);
}

void Settings::load()
{
    // Every step stands alone: what cannot be read stays empty.
    QString language = SettingsFile::language();
    // A missing language is stored as English at once, so the language list and message texts have
    // a language from the first opening; a failed write is ignored here.
    if (language.isEmpty()) {
        SettingsFile::setLanguage(kEnglish);
        language = kEnglish;
    }

    // Read before resolving, because resolving may replace the stored value with the default
    // folder.
    m_previousSavePath = SettingsFile::savePath();
    showDownloadsFolder(SettingsFile::resolveDownloadsFolder());

    Combo2->addItems(QFontDatabase::families());
    // No family is selected, so the font list shows its "Default" placeholder.
    Combo2->setCurrentIndex(-1);

    // This differs from SettingsFile::autoUpdate: here only "0" means off, so a stored "yes" shows
    // as checked.
    const bool automatic = SettingsFile::autoUpdateRaw() != QLatin1String("0");
    Check1->setChecked(automatic);
    // Setting the box counts as a click: any value but "0" becomes "1".
    SettingsFile::setAutoUpdate(automatic);

    Combo4->addItems({kDefault, kAdult});
    // Any stored rating other than "18" shows as Default.
    showRating(SettingsFile::contentRating());

    // The entries must exist before showLanguage looks for the stored name among them.
    Combo3->addItems(languageNames());
    fillLists();

    showLanguage(language);
    // Captions come last, so fitToContents measures the final texts together with the folder note.
    applyLanguage();
}

void Settings::fillLists()
{
    // The records are kept beside the entries: an entry's index in Combo5 is its index in
    // m_extrachan, and removeSelectedList relies on this.
    m_extrachan = installedLists(Folders::appFolder());
    Combo5->clear();
    for (const InstalledList &list : std::as_const(m_extrachan))
        Combo5->addItem(list.name);
    // Set after clear, so the list shows the prompt with nothing chosen, and Remove stays disabled
    // until the user chooses a list.
    Combo5->setPlaceholderText(kClickToSelect);
    Combo5->setCurrentIndex(-1);
    Command7->setEnabled(false);
}

void Settings::applyLanguage()
{
    // Captions go first, because the accessible names below copy the new label and frame titles.
    applyCaptions(this, QStringLiteral("Settings"));
    // The lists are read by their captions.
    Combo1->setAccessibleName(Label2->text());
    Combo3->setAccessibleName(Label1->text());
    Combo2->setAccessibleName(Frame4->title());
    Combo4->setAccessibleName(Frame6->title());
    Combo5->setAccessibleName(Frame8->title());
    Saveaspath->setAccessibleName(Frame3->title());
    Label3->setAccessibleName(Frame4->title());
    fitToContents();
}

void Settings::fitToContents()
{
    // Captions differ in length between languages: the size follows them,
    // so that no frame title is cut.
    // Sizes as they will be shown: fonts and padding come with the style.
    ensurePolished();
    // A group box does not ask for the width of its title. Inner frames
    // first, so that the outer ones make room for them.
    const QList<QGroupBox *> boxes = m_body->findChildren<QGroupBox *>();
    // findChildren lists each parent before its descendants, so walking backwards handles inner
    // frames first, for example the font frame before the general settings frame.
    for (auto it = boxes.crbegin(); it != boxes.crend(); ++it) {
        QGroupBox *box = *it;
        const int title = box->fontMetrics().horizontalAdvance(box->title());
        // Example: a title 200 pixels wide gives a minimum of 236, unless the frame's contents
        // already need more.
        box->setMinimumWidth(std::max(title + 2 * kTitleMargin, box->minimumSizeHint().width()));
    }
    QLayout *layout = m_body->layout();
    // Activation refreshes the nested layouts too, not only the outer one.
    layout->invalidate();
    layout->activate();
    // The window is never narrower than 640; a wider minimum caused by long captions widens it.
    const int width = std::max(kWidth, layout->totalMinimumSize().width());
    // The word-wrapping labels make the height depend on the width, so the layout is asked for the
    // height at the chosen width.
    const int bodyHeight = layout->hasHeightForWidth() ? layout->totalHeightForWidth(width)
                                                       : layout->totalSizeHint().height();
    // Example: a body 356 pixels high gives a window 400 high, with 22 for each bar.
    const int height = bodyHeight + 2 * kBarHeight;
    setFixedSize(width, height);
    m_body->setGeometry(0, kBarHeight, width, bodyHeight);
    // The bars are repainted only when their size changes, since this runs on every caption and
    // folder change; the top bar stays at 0,0, so only its width is compared.
    if (statpictop->width() != width) {
        statpictop->setGeometry(0, 0, width, kBarHeight);
        paintTopBar(statpictop);
    }
    // The bottom bar moves with the height as well, so its whole rectangle is compared.
    if (Statpic->geometry() != QRect(0, height - kBarHeight, width, kBarHeight)) {
        Statpic->setGeometry(0, height - kBarHeight, width, kBarHeight);
        paintBottomBar(Statpic);
    }
}

void Settings::showDownloadsFolder(const QString &folder)
{
    Saveaspath->setText(folder);
    const QFileInfo info(folder);
    QString note;
    // Only the first problem found is noted: a missing path is not also checked for being a folder
    // or writable.
    if (!info.exists())
        note = QStringLiteral("This folder does not exist (is its disk connected?).");
    else if (!info.isDir())
        note = QStringLiteral("This is a file, not a folder.");
    else if (!info.isWritable())
        note = QStringLiteral("Tuneloom cannot save downloads in this folder.");
    m_folderNote->setText(note);
    m_folderNote->setVisible(!note.isEmpty());
    // Skipped while m_body has no layout yet, because fitToContents needs one.
    if (m_body->layout())
        fitToContents();
}

void Settings::showLanguage(const QString &name)
{
    showText(Combo3, name);
}

void Settings::showRating(const QString &rating)
{
    showText(Combo4, rating == QLatin1String("18") ? kAdult : kDefault);
}

void Settings::reportFailure(const AppError &error)
{
    // Example: a description "X" with number 5 shows as "Error>X:5".
    showMessage(this, QStringLiteral("Error>") + error.description + QLatin1Char(':') +
                          QString::number(error.number));
}

void Settings::chooseLanguage(const QString &name)
{
    if (name.isEmpty())
        return;
    if (!askYesNo(this, languageMessage(QStringLiteral("ChangeLanguage"), name)))
        return; // the list keeps showing the choice; nothing is stored
    AppError error;
    if (!SettingsFile::setLanguage(name, &error)) {
        reportFailure(error);
        // Resets the list to the stored language; if that name is not an entry, it becomes the
        // placeholder.
        showLanguage(SettingsFile::language());
        return;
    }
    Langrefresh();
}

void Settings::chooseRating(const QString &text)
{
    AppError error;
    // Any choice other than "18+" stores "0" without asking; if the write fails, the stored value
    // is shown again.
    if (text != kAdult) {
        if (!SettingsFile::setContentRating(QStringLiteral("0"), &error)) {
            reportFailure(error);
            showRating(SettingsFile::contentRating());
            return;
        }
        showMessage(this, languageMessage(QStringLiteral("RatingRestored")));
        return;
    }
    // Declining the warning stores "0" and switches the list back to Default; accepting stores
    // "18" and leaves "18+" shown.
    const bool adult = askYesNo(this, languageMessage(QStringLiteral("AdultWarning")));
    if (!SettingsFile::setContentRating(adult ? QStringLiteral("18") : QStringLiteral("0"),
                                        &error)) {
        reportFailure(error);
        showRating(SettingsFile::contentRating());
        return;
    }
    if (!adult)
        showRating(QStringLiteral("0"));
}

void Settings::setAutomaticUpdate(bool on)
{
    AppError error;
    if (!SettingsFile::setAutoUpdate(on, &error)) {
        reportFailure(error);
        // The box goes back to the stored value, using the same rule as load: only "0" is off.
        Check1->setChecked(SettingsFile::autoUpdateRaw() != QLatin1String("0"));
    }
}

void Settings::changeDownloadsFolder()
{
    const QString folder = browseForFolder(this);
    // Cancelled, or something that is not a folder of the file system.
    if (folder.isEmpty() || !QFileInfo(folder).isDir())
        return;
    // Checked before storing, so an unwritable folder is refused with a permission error and the
    // stored path stays as it was.
    if (!QFileInfo(folder).isWritable()) {
        reportFailure(AppError::fromNumber(ErrorNumber::PermissionDenied));
        return;
    }
    AppError error;
    if (!SettingsFile::setSavePath(folder, &error)) {
        reportFailure(error);
        return;
    }
    showDownloadsFolder(folder);
}

void Settings::openDownloadsFolder()
{
    QString description;
    // Opens the path as displayed, which is either the resolved folder or the last folder the user
    // chose.
    if (!Shell::openFolder(Saveaspath->text(), &description)) {
        AppError error = AppError::fromNumber(ErrorNumber::PathNotFound);
        // The shell's own description replaces the generic one, but the number stays PathNotFound
        // whatever the cause.
        if (!description.isEmpty())
            error.description = description;
        reportFailure(error);
    }
}

void Settings::restoreDefaultFont()
{
    int index = Combo2->findText(kDefaultFont, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (index < 0) {
        // Fontconfig stands in for Arial where it is not installed.
        Combo2->insertItem(0, kDefaultFont);
        index = 0;
    }
    Combo2->setCurrentIndex(index);
    QFont sample(kDefaultFont);
    sample.setPointSize(kSampleSize);
    Label3->setFont(sample);

    // Kept for the record only: nothing reads them at start.
    SettingsFile::setFont(kDefaultFont);
    SettingsFile::setFontsize(QString::number(kSampleSize));
    showMessage(this, languageMessage(QStringLiteral("FontRestored")));

    // When a main window exists, it takes the family and point size shown here: "Arial" at 8
    // points.
    if (MainWindowAccess *main = Forms::instance().mainWindow())
        main->applyLabelFont(Combo2->currentText(), Label3->font().pointSize());
}

void Settings::removeSelectedList()
{
    const int index = Combo5->currentIndex();
    if (index < 0 || index >= m_extrachan.size())
        return; // still "Click To Select"
    const InstalledList list = m_extrachan.at(index);
    if (!askYesNo(this, languageMessage(QStringLiteral("RemoveList"), list.name)))
        return;
    AppError error;
    // The record's file name, not the name shown in the list, decides which file is deleted.
    if (!removeInstalledList(Folders::appFolder(), list, &error)) {
        reportFailure(error);
        // Show what is really there now.
        fillLists();
        return;
    }
    showMessage(this, languageMessage(QStringLiteral("ListRemoved"), list.name));
    // After a removal the window closes instead of refreshing its list.
    close();
}
