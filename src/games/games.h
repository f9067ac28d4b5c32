#pragma once

#include "forms/forms.h"
#include "platform/app_error.h"

#include <QWidget>

class FlashPlayer;
class PictureBox;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QListWidget;
class QToolButton;

// The games window: the catalogue of Gme.dll by category and name, and the
// game playing in the flash player, or the idle movie when none is.
class Games : public QWidget, public Captioned {
    Q_OBJECT
public:
    // Smallest outer size (11910 x 8355 twips).
    static constexpr int kMinWidth = 794;
    static constexpr int kMinHeight = 557;
    // The divider between the catalogue column and the game area.
    static constexpr int kDividerX = 200;
    static constexpr int kBarHeight = 26;

    explicit Games(QWidget *owner = nullptr);

    void applyLanguage() override;

    // Combo1 choice: fills the game list for the entry at that index.
    void chooseCategory(int index);
    // SrchGame change: selects the first game that begins with the text.
    void searchByName(const QString &text);
    // Picture3 Connect and a double click: starts the selected game.
    void connectSelected();
    // Picture4 Stop: back to the idle movie.
    void stopGame();

    FlashPlayer *flashGame() const { return FlashGame; }
    // The hidden sorted category list (List2).
    QStringList categories() const { return List2; }
    QString statusText() const;

    static QString gameListFile();
    static QString idleMovie();
    static QString readyStateText(int state);

protected:
    void resizeEvent(QResizeEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void buildColumn();
    void buildCategories();
    void startIdleMovie();
    void onReadyState(int state);
    void onMovieFailed(const AppError &error);
    void setStatus(const QString &text);
    void layoutGameArea();
    void paintBars();

    QWidget *column = nullptr;
    QToolButton *Picture1 = nullptr;
    QLabel *Label1 = nullptr;
    QLabel *Label2 = nullptr;
    QLineEdit *SrchGame = nullptr;
    QLabel *Label3 = nullptr;
    QComboBox *Combo1 = nullptr;
    QLabel *Label4 = nullptr;
    QLabel *Gmecount = nullptr;
    QListWidget *List1 = nullptr;
    QToolButton *Picture4 = nullptr;
    QLabel *Label7 = nullptr;
    QToolButton *Picture3 = nullptr;
    QLabel *Label6 = nullptr;
    QFrame *Line1 = nullptr;
    PictureBox *statpictop = nullptr;
    QLabel *Label5 = nullptr;
    QWidget *Picture2 = nullptr;
    FlashPlayer *FlashGame = nullptr;
    PictureBox *statpic = nullptr;
    QLabel *Status = nullptr;

    QStringList List2;
};
