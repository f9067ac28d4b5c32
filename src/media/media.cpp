/*
 * Implements the local media window: it lists chosen files or the tracks of a found disc, plays
 * the selected one through the main window's player, and steps to the neighbouring tracks. The
 * constructor builds and connects the controls, and load then sets up the dialog, the volume and
 * mute controls and the drive list. Tracks are held in both m_tracks and List1; inserting each row
 * at the index m_tracks.add returns keeps the two in the same order, so List1's current row picks
 * the track. playSelected records the started index in m_TIndex, which previous and next step
 * from. Closing the window stops the timers and the player and shows the main window again.
 */
#include "media/media.h"

#include "forms/main_window_widget.h"
#include "main/art/art.h"
#include "main/form1_widgets.h"
#include "media/media_layout.h"
#include "platform/folders.h"
#include "player/media_player.h"
#include "settings/captions.h"
#include "settings/settings_file.h"
#include "version.h"
#include "widgets/picture_box.h"
#include "widgets/window_look.h"

#include <QAction>
#include <QCloseEvent>
#include <QDir>
#include <QFile>
#include <QFrame>
#include <QHelpEvent>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QRadioButton>
#include <QSlider>
#include <QTimer>
#include <QToolTip>

// Resources of a static library must be registered by hand, outside any namespace.
static void initMediaResources()
{
    Q_INIT_RESOURCE(media_art);
}

Media::Media(QWidget *owner) : QWidget(owner, Qt::Window)
{
    Art::init();
    initMediaResources();
    setAttribute(Qt::WA_DeleteOnClose);
    buildControls();
    setBuiltInCaptions();
    connectControls();
    // The first size: roomy, yet inside small screens.
    WindowLook::placeOnScreen(this, QSize(960, 640), MediaLayout::minimumSize());
    // load runs last, after the controls exist and are connected, because it writes to them.
    load();
}

Media::~Media() = default;

void Media::load()
{
    applyLanguage();
    // When there is a player, it is given scr.jpg from the application folder instead of any
    // media.
    if (m_player)
        m_player->setURL(idlePicture());

    m_dialog.Filter = kMediaFileFilter;
    m_dialog.FilterIndex = 1;
    m_dialog.multiSelect = true;
    m_dialog.mustExist = true;
    m_dialog.owner = this;
    // The first dialog opens in the user's home; later ones where the last
    // files were found.
    m_dialog.InitDir = QDir::homePath();

    tnlmver->setText(QLatin1String(tuneloom::kVersionText));
    connecticon->setPicture(QStringLiteral("locked"));

    const bool muted = m_player && m_player->mute();
    soundimage->setPicture(muted ? QStringLiteral("sounddisabled") : QStringLiteral("sound"));
    Mutesound->setChecked(muted);
    const int volume = m_player ? m_player->volume() : -1;
    // An option is checked only when the volume equals its step, where option i stands for (i + 1)
    // * 10. For example, a volume of 30 checks the third option. With no player the volume is -1,
    // so no option is checked.
    for (int i = 0; i < int(m_audio.size()); ++i)
        m_audio[size_t(i)]->setChecked((i + 1) * 10 == volume);

    connectcap->show();
    connectcap->setText(QStringLiteral("Ready.."));
    Label5->setText(QStringLiteral("Ready.."));
    showDvdMenus(false);

    // The drive roots that searchDisc walks are read only here, so a drive mounted later is not
    // seen until load runs again.
    m_List2 = scanDrives();
    if (m_List2.isEmpty())
        Label5->setText(QStringLiteral("NO Drives Found?"));
    relayout();
}

QString Media::idlePicture() const
{
    return Folders::appFile(QStringLiteral("scr.jpg"));
}

void Media::applyLanguage()
{
    applyCaptions(this, QStringLiteral("Media"));
    // Picture buttons are read out by their tool tips, in the chosen language.
    for (PictureButton *picture : findChildren<PictureButton *>()) {
        if (!picture->toolTip().isEmpty())
            picture->setAccessibleName(picture->toolTip());
    }
    relayout();
}

void Media::openFiles()
{
    showDialogAndList();
}

void Media::openVidzoneDirectory()
{
    // The stored downloads folder, or the default one, created and stored.
    m_dialog.InitDir = SettingsFile::resolveDownloadsFolder(true);
    m_dialog.Filter = kMediaFileFilter;
    showDialogAndList();
}

void Media::showDialogAndList()
{
    // A cancelled dialog returns before the list is cleared, so the current tracks are kept.
    if (!m_dialog.ShowOpen())
        return;
    clearTracks();
    for (const Track &track : m_dialog.ParseMultiFileName()) {
        // After the loop, folPath holds the folder of the last parsed file.
        folPath->setText(track.folder);
        addTrack(track);
    }
    // The next dialog opens where the user found these files.
    if (!m_tracks.isEmpty())
        m_dialog.InitDir = m_tracks.at(0).folder;
    setFileMode();
}

void Media::setFileMode()
{
    Dmode->setText(QStringLiteral("File Mode"));
    showDvdMenus(false);
}

void Media::showDvdMenus(bool shown)
{
    for (QWidget *w : {static_cast<QWidget *>(Label3), static_cast<QWidget *>(Label2),
                       static_cast<QWidget *>(d1), static_cast<QWidget *>(d2)})
        w->setVisible(shown);
}

void Media::clearTracks()
{
    m_tracks.clear();
    List1->clear();
}

void Media::addTrack(const Track &track)
{
    // Inserting the row at the index m_tracks returns keeps List1 and m_tracks in step.
    const int index = m_tracks.add(track);
    auto *item = new QListWidgetItem(track.name);
    List1->insertItem(index, item);
}

void Media::selectRow(int row)
{
    List1->setCurrentRow(row);
}

void Media::playSelected()
{
    const int index = List1->currentRow();
    // A row without a valid track, including -1 when nothing is selected, does nothing.
    if (!m_tracks.isValidIndex(index))
        return;
    const Track &track = m_tracks.at(index);
    // The caption names the folder of the track that plays.
    folPath->setText(track.folder);
    // The URL is folPath's text followed by the bare name, so the folder is expected to end in
    // "/". For example, "D:/video_ts/" and "VIDEO_TS.IFO" give "D:/video_ts/VIDEO_TS.IFO".
    const QString url = folPath->text() + track.name;
    m_startedUrl = url;
    m_endHandled = false;
    if (m_player) {
        m_player->setURL(url);
        // A player still showing the end of the track before has not taken
        // this one up yet.
        m_trackRunning = m_player->playState() != PlayState::MediaEnded;
    }
    Timer1->start();
    const int slash = int(url.lastIndexOf(QLatin1Char('/')));
    // tname shows the text after the last "/", or nothing if the URL contains no "/".
    tname->setText(slash < 0 ? QString() : url.mid(slash + 1));
    m_TIndex = index;
}

void Media::playPressed()
{
    // With no tracks, Play opens the file dialog instead. With tracks but no selection, the first
    // track is selected and started. Otherwise the player's play() is called.
    if (m_tracks.isEmpty()) {
        tname->setText(QStringLiteral("Please Select Media Files to Play"));
        openFiles();
        return;
    }
    if (List1->currentRow() < 0) {
        selectRow(0);
        playSelected();
        return;
    }
    if (m_player) {
        m_player->play();
        // Played again after its end, the track may be followed again.
        if (m_player->URL() == m_startedUrl) {
            m_endHandled = false;
            m_trackRunning = m_player->playState() != PlayState::MediaEnded;
        }
    }
}

void Media::previousTrack()
{
    // Before any track has started, and at the first track, this does nothing.
    if (m_TIndex <= 0 || !m_tracks.isValidIndex(m_TIndex - 1))
        return;
    selectRow(m_TIndex - 1);
    playSelected();
}

void Media::nextTrack()
{
    // At the last track, or before any track has started, this does nothing; the list does not
    // wrap around to the first track.
    if (m_TIndex < 0 || m_TIndex == m_tracks.count() - 1 || !m_tracks.isValidIndex(m_TIndex + 1))
        return;
    selectRow(m_TIndex + 1);
    playSelected();
}

void Media::setPlayMode(int option, bool on)
{
    // option indexes autonext directly, so callers must pass an index inside that array.
    QRadioButton *button = autonext[size_t(option)];
    if (on) {
        button->setChecked(true);
        return;
    }
    // Exclusive options cannot be cleared directly.
    button->setAutoExclusive(false);
    button->setChecked(false);
    button->setAutoExclusive(true);
}

void Media::searchDisc(DiscKind kind)
{
    const DiscMode &mode = discMode(kind);
    // The leading :: calls the free function, which the member of the same name would otherwise
    // hide.
    const DiscLocation location = ::searchDisc(m_List2, mode);
    if (!location.found()) {
        Label5->setText(mode.notFoundText);
        return;
    }
    loadDisc(mode, location);
}

void Media::loadDisc(const DiscMode &mode, const DiscLocation &location)
{
    m_File1 = ordinaryFiles(location.trackFolder);
    // A DVD is played from its signature file alone. For a VCD or SVCD, every ordinary file in the
    // track folder becomes a track.
    const QStringList names =
        mode.kind == DiscKind::Dvd ? QStringList{location.signatureFile} : m_File1;
    if (names.isEmpty()) {
        // The disc went away between finding and listing it.
        Label5->setText(mode.notFoundText);
        return;
    }
    folPath->setText(location.trackFolder);
    Dmode->setText(mode.modeCaption);
    clearTracks();
    for (const QString &name : names)
        addTrack({name, location.trackFolder});
    selectRow(0);
    // Option 0 is set to the mode's autoNext: on for VCD and SVCD, off for DVD.
    setPlayMode(0, mode.autoNext);
    showDvdMenus(mode.kind == DiscKind::Dvd);
    playSelected();
}

void Media::openUrlDialog()
{
    if (QWidget *dialog = Forms::instance().show(QStringLiteral("opnURL"), this))
        dialog->setProperty("fromcontrol", QString());
}

void Media::openRss()
{
    // Owned by the main window, so that it outlives this one.
    QWidget *main = mainWindowWidget();
    Forms::instance().show(QStringLiteral("RSSFeeder"), main ? main : this);
}

void Media::openGames()
{
    if (!QFile::exists(Folders::appFile(QStringLiteral("Gme.dll")))) {
        // The game list comes through Live Update.
        QWidget *main = mainWindowWidget();
        Forms::instance().show(QStringLiteral("LiveUpdate"), main ? main : this);
        return;
    }
    // This window closes only when Forms returns the games window. The games window has no parent,
    // so it is not deleted together with this one.
    if (Forms::instance().show(QStringLiteral("Games"), nullptr))
        close();
}

void Media::closeEvent(QCloseEvent *event)
{
    // The timers and the player are stopped before the main window is shown again, so nothing is
    // left playing once this window has gone.
    Timer1->stop();
    Timer2->stop();
    if (m_player)
        m_player->stop();
    if (QWidget *main = mainWindowWidget())
        main->show();
    event->accept();
}

bool Media::eventFilter(QObject *watched, QEvent *event)
{
    // The list's tool tip is its selected entry.
    if (watched == List1->viewport() && event->type() == QEvent::ToolTip) {
        auto *help = static_cast<QHelpEvent *>(event);
        QListWidgetItem *current = List1->currentItem();
        if (current)
            QToolTip::showText(help->globalPos(), current->text(), List1);
        else
            QToolTip::hideText();
        // The tool-tip event is consumed in both cases, so the list never shows a tool tip of its
        // own.
        return true;
    }
    return QWidget::eventFilter(watched, event);
}
