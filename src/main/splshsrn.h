#pragma once

#include <QPixmap>
#include <QWidget>

class QLabel;
class QTimer;

// The start-up window: a borderless picture with the version, shown for about
// five seconds (or until clicked) before it hands over to the main window.
class SplshSrn : public QWidget {
    Q_OBJECT
public:
    explicit SplshSrn(QWidget *parent = nullptr);

    // The load steps, run before the splash is shown: an installer waiting
    // in the application folder is announced and started, and then the
    // program must end (false) without the splash ever appearing; otherwise
    // the splash shows itself, the countdown starts and, when no language is
    // chosen yet, the language selector opens over the splash.
    bool load();

    // One countdown step of Timer1.
    void tick();
    // Shows the main window, then closes the splash. Only the first call acts.
    void finish();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;

private:
    QLabel *Vernumber = nullptr;
    QLabel *startcount = nullptr;
    QTimer *Timer1 = nullptr;
    QPixmap m_background;
    bool m_finished = false;
};
