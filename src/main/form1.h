/*
 * Declares the main window. It implements MainWindowAccess, through which other windows read the
 * current channel, country, list path, list caption and player, and set the status, web site,
 * fonts and additional list. It also implements Captioned, so language changes reach it. The
 * private methods are grouped by the source file that defines them. Hidden state such as the name
 * list, row texts and counters is kept beside the widgets that show it.
 */
#pragma once

#include "forms/forms.h"
#include "main/channel_list.h"
#include "main/channel_name_list.h"
#include "main/main_layout.h"
#include "profile/cds_cini.h"

#include <QString>
#include <QStringList>
#include <QWidget>
#include <array>

class ClickLabel;
class FeedPanel;
class MediaPlayer;
class PictureBox;
class PictureButton;
class QAction;
class QComboBox;
class QFrame;
class QLabel;
class QMenu;
class QScrollBar;
class QTimer;

// The main window: mode buttons on the left, the country and channel browser,
// the embedded player with its controls and status bars. Closing it closes
// every other window and ends the program.
class Form1 : public QWidget, public MainWindowAccess, public Captioned {
    Q_OBJECT
public:
    explicit Form1(QWidget *parent = nullptr);
    ~Form1() override;

    // MainWindowAccess
    QString connectchannel() const override { return m_connectchannel; }
    QString searchCountry() const override { return m_Searchcountry; }
    QString channelPath() const override { return m_channelpath; }
    // Answered from Label8's current text.
    QString listName() const override;
    QString listCaption(const QString &buttonLabel) const override;
    // Null when there is no player; form1.cpp checks it before each use.
    MediaPlayer *player() const override { return m_player; }
    void setConnectWebsite(const QString &site) override;
    void setStatusText(const QString &text) override;
    void loadAdditionalList(const QString &name) override;
    void applyLabelFont(const QString &family, int pointSize) override;

    // Captioned
    void applyLanguage() override;

    // Closes every other loaded window.
    void UnloadAllForms();

    // Hidden state.
    const ChannelNameList &List1() const { return m_List1; }
    QString Text2() const { return m_Text2; }
    int btncount() const { return m_btncount; }
    int discounter() const { return m_discounter; }
    // Index of the last visible channel row (5..17).
    int lastVisibleRow() const;

    // The actions behind the controls.
    void loadChannelFile(ChannelList::Variant variant, const QString &additionalName = QString());
    void selectCountry();
    void connectSelected();
    void stopPlayback();
    void toggleFullScreen();
    void chooseVolume(int percent);
    void toggleMute();
    void openWebsite();
    void clockTick();

protected:
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void changeEvent(QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    // form1_build.cpp
    void buildControls();
    void buildLeftColumn();
    void buildTopStrip();
    void buildBrowser();
    void buildPlayerArea();
    void buildStatusBars();
    void buildMenus();
    void setBuiltInCaptions();
    void connectControls();
    void nameControls();

    // form1.cpp
    void load();
    void fillAdditionalMenu();
    void onCombo2Activated(int index);
    void mirrorSoundSettings();
    void openModeWindow(const QString &name, bool hideMain, bool owned = true);
    void openGames();
    void openUrlDialog();
    void showFavourites();
    void addFavourite();
    void openFontMenu(Qt::MouseButton button, const QPoint &globalPos);
    void setRowFontSize(int points);
    void openSoundMenu(Qt::MouseButton button, const QPoint &globalPos);

    // form1_channels.cpp
    void clearRows(int upTo);
    void showRows();
    void fillRows();
    void onScroll(int value);
    void selectRow(int row);
    void connectRow(int row);
    void updateRowToolTips();

    // form1_playback.cpp
    void onStatusChange();
    void onCurrentItemChange();
    void animateConnect();
    QString idlePicture() const;

    // form1_layout.cpp
    void relayout();
    void applyMinimumSize();
    MainLayout::Metrics layoutMetrics() const;
    void refillRows();
    void paintBars();

    // Hidden state
    CDS_CIni m_ini;
    // The current section's channel names in sorted order; ChannelRows copies windows of them into
    // the row captions.
    ChannelNameList m_List1;
    QString m_connectchannel;
    QString m_Searchcountry;
    QString m_channelpath;
    QString m_Text2;
    int m_btncount = 6;
    int m_discounter = 1;
    // Sized in the constructor to one entry per chandisplay1 label.
    QStringList m_rowTexts; // what the rows show, kept beside the labels
    // Checked by applyLanguage and applyLabelFont to skip their own relayout.
    bool m_inRelayout = false;

    // Starts null; every use in form1.cpp checks it first.
    MediaPlayer *m_player = nullptr;

    // Left column
    QLabel *Label7 = nullptr;
    PictureButton *Picture1 = nullptr, *Picture2 = nullptr, *Picture3 = nullptr,
                  *Picture4 = nullptr, *Picture5 = nullptr, *Picture6 = nullptr,
                  *Picture7 = nullptr, *Picture17 = nullptr;
    ClickLabel *Label1 = nullptr, *Label2 = nullptr, *Label3 = nullptr, *Label4 = nullptr,
               *Label5 = nullptr, *Label6 = nullptr, *Label9 = nullptr, *Label15 = nullptr;
    QFrame *Line1 = nullptr;
    QLabel *Label17 = nullptr;
    QComboBox *Combo2 = nullptr;
    PictureButton *Picture16 = nullptr;
    ClickLabel *abcap = nullptr;
    PictureButton *Badge = nullptr;

    // Top strip
    PictureButton *Picture12 = nullptr, *Picture13 = nullptr, *Picture18 = nullptr,
                  *Picture19 = nullptr;
    QLabel *NewsImage = nullptr;
    QLabel *tnlmtxt = nullptr;
    QLabel *tnlmver = nullptr;

    // Main panel
    QWidget *Mback = nullptr;
    PictureBox *statpictop = nullptr;
    QLabel *Label8 = nullptr;
    QFrame *Line3 = nullptr;
    ClickLabel *SName = nullptr;
    QLabel *Label16 = nullptr;
    QComboBox *Combo1 = nullptr;
    QLabel *Label13 = nullptr;
    PictureButton *Picture15 = nullptr;
    std::array<PictureButton *, 6> m_rowBacks{}; // Image1..Image5, Image9
    // All hidden by load().
    std::array<PictureButton *, MainLayout::kExtraRows> ExtraButton{};
    // One label per row of ChannelRows::kRowCount; rows 6..17 are hidden by load().
    std::array<ClickLabel *, 18> chandisplay1{};
    QScrollBar *VScroll1 = nullptr;
    QWidget *m_playerSurface = nullptr;
    QFrame *m_playerFrame = nullptr;
    QLabel *Label11 = nullptr, *Label12 = nullptr, *Label14 = nullptr;
    QFrame *Image7 = nullptr, *Image10 = nullptr, *Image8 = nullptr;
    ClickLabel *connectwebsite = nullptr;
    QLabel *connectquality = nullptr, *connectbitrate = nullptr;
    PictureButton *connecticon = nullptr, *soundimage = nullptr, *infoimage = nullptr,
                  *wwwimage = nullptr;
    QLabel *connectcap = nullptr;
    PictureButton *Picture8 = nullptr, *Picture9 = nullptr, *Picture10 = nullptr,
                  *Picture11 = nullptr;
    ClickLabel *stoptxt = nullptr, *favtxt = nullptr, *Fulltxt = nullptr, *contxt = nullptr;
    PictureBox *statpic = nullptr;
    QLabel *extrainfo = nullptr, *statusinfo = nullptr, *status = nullptr;
    QFrame *Line4 = nullptr, *Line2 = nullptr;
    FeedPanel *RSSBack = nullptr; // hidden; prepared at load

    // Menus and timers
    QMenu *sd = nullptr;
    // Index i stands for volume (i + 1) * 10.
    std::array<QAction *, 10> m_audio{}; // audio10 .. audio100
    QAction *Mutesound = nullptr;
    QMenu *fosi = nullptr;
    // Stand for 8, 9 and 12 points.
    QAction *Fsmall = nullptr, *Fmedium = nullptr, *Flarge = nullptr;
    // Its timeouts call clockTick; started in load() and stopped on close.
    QTimer *clock = nullptr;
    // Its timeouts call animateConnect; stopped on close.
    QTimer *Timer1 = nullptr;
};
