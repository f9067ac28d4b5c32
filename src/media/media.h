#pragma once

#include "forms/forms.h"
#include "media/disc_search.h"
#include "media/file_dialog.h"
#include "media/track_list.h"

#include <QStringList>
#include <QWidget>
#include <array>

class ClickLabel;
class MediaPlayer;
class PictureBox;
class PictureButton;
class QAction;
class QFrame;
class QLabel;
class QListWidget;
class QMenu;
class QRadioButton;
class QSlider;
class QTimer;

// The local media window: a sorted track list of files the user opened (or
// of a video disc), played in its own player with auto next or random play.
// The main window hides while it is open and comes back when it closes.
class Media : public QWidget, public Captioned {
    Q_OBJECT
public:
    explicit Media(QWidget *owner = nullptr);
    ~Media() override;

    void applyLanguage() override;

    // Hidden state.
    // Index of the track started last; empty until a track was started.
    QString TIndex() const { return m_TIndex < 0 ? QString() : QString::number(m_TIndex); }
    QStringList List2() const { return m_List2; }
    QStringList File1() const { return m_File1; }
    int discounter() const { return m_discounter; }
    const TrackList &tracks() const { return m_tracks; }
    MediaPlayer *player() const { return m_player; }

    // The actions behind the controls.
    void openFiles();
    void openVidzoneDirectory();
    void openUrlDialog();
    void playSelected();
    void playPressed();
    void previousTrack();
    void nextTrack();
    void searchDisc(DiscKind kind);
    void chooseVolume(int percent);
    void toggleMute();
    void showFullScreen();
    void dvdMenu(bool top);
    void openRss();
    void openGames();
    void timerTick();

protected:
    void resizeEvent(QResizeEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // media_build.cpp
    void buildControls();
    void buildLeftColumn();
    void buildTopStrip();
    void buildPlayerArea();
    void buildMenus();
    void setBuiltInCaptions();
    void connectControls();
    void relayout();

    // media.cpp
    void load();
    QString idlePicture() const;
    void showDialogAndList();
    void setFileMode();
    void showDvdMenus(bool shown);
    void selectRow(int row);
    void addTrack(const Track &track);
    void clearTracks();
    void setPlayMode(int option, bool on);
    void loadDisc(const DiscMode &mode, const DiscLocation &location);

    // media_playback.cpp
    void onStatusChange();
    void onPlayerError();
    void onMediaError();
    void animate();
    void onSeek(int seconds);
    void noticeTrackState();
    void trackEnded();
    void refreshTrackInformation();

    // State
    MediaPlayer *m_player = nullptr;
    cFileDialog m_dialog;
    TrackList m_tracks;
    int m_TIndex = -1;
    QStringList m_List2;
    QStringList m_File1;
    int m_discounter = 1;
    // End-of-track follow-up: once per started track, and only after the
    // player has taken up that track (an end still shown from the track
    // before is not its end).
    QString m_startedUrl;
    bool m_trackRunning = false;
    bool m_endHandled = true;

    // Left column
    QLabel *Label7 = nullptr;
    PictureButton *Picture1 = nullptr;
    ClickLabel *Label13 = nullptr;
    QLabel *Label1 = nullptr;
    PictureButton *Picture10 = nullptr, *Picture11 = nullptr, *Picture12 = nullptr,
                  *Picture13 = nullptr;
    QFrame *Line1 = nullptr, *Line2 = nullptr;
    PictureButton *Badge = nullptr;
    QFrame *Picture14 = nullptr;
    QLabel *Label4 = nullptr, *Label6 = nullptr,
           *Label8 = nullptr; // "Title:", "Length:", "Source:"
    ClickLabel *tracktitle = nullptr, *Trackdur = nullptr, *TrackSource = nullptr;

    // Top strip
    PictureButton *Picture15 = nullptr, *Picture18 = nullptr;
    ClickLabel *Label9 = nullptr, *Label10 = nullptr; // "RSS", "Games"
    QLabel *tnlmtxt = nullptr, *tnlmver = nullptr;

    // Player area
    QWidget *Picture2 = nullptr;
    PictureButton *Picture9 = nullptr;
    ClickLabel *Label5 = nullptr;
    ClickLabel *tname = nullptr;
    QWidget *m_playerSurface = nullptr;
    QFrame *m_playerFrame = nullptr;
    QLabel *folPath = nullptr, *timepos = nullptr;
    QSlider *HScroll1 = nullptr;
    QWidget *Picture3 = nullptr;
    PictureButton *Picture7 = nullptr, *Picture4 = nullptr, *Picture5 = nullptr,
                  *Picture6 = nullptr, *Picture8 = nullptr, *soundimage = nullptr,
                  *fullscreenimage = nullptr;
    QLabel *Dmode = nullptr;
    QListWidget *List1 = nullptr;
    std::array<QRadioButton *, 2> autonext{};
    QFrame *d1 = nullptr, *d2 = nullptr;
    PictureBox *statpictop = nullptr; // the gradient behind the status line
    ClickLabel *Label3 = nullptr, *Label2 = nullptr;
    PictureButton *connecticon = nullptr;
    QLabel *connectcap = nullptr;

    // Menus and timers
    QMenu *OpenFileX = nullptr, *Opn = nullptr, *sd = nullptr;
    QAction *openfil = nullptr, *openfil2 = nullptr, *OpnVidzone = nullptr, *openurl = nullptr,
            *VCDMode = nullptr, *SVCDMode = nullptr, *DVDMode = nullptr, *Mutesound = nullptr;
    std::array<QAction *, 10> m_audio{}; // audio10 .. audio100
    QTimer *Timer1 = nullptr, *Timer2 = nullptr;
};
