#pragma once

#include <QWidget>

class PictureBox;
class QLabel;
class QPushButton;

// "Version:" followed by major.minor.revision of the program.
QString aboutVersionText();

// The about box: the program's name, version and logo between the two
// gradient bars.
class EAbout : public QWidget {
    Q_OBJECT
public:
    explicit EAbout(QWidget *owner = nullptr);

private:
    PictureBox *statpictop = nullptr;
    PictureBox *Statpic = nullptr;
    QLabel *Logo = nullptr;
    QLabel *Label1 = nullptr;
    QLabel *Label2 = nullptr;
    QLabel *Label3 = nullptr;
    QPushButton *Command1 = nullptr;
};
