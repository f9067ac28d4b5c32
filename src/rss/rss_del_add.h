#pragma once

#include "forms/forms.h"
#include "widgets/window_look.h"

#include <QPointer>
#include <QWidget>

class QLabel;
class QLineEdit;
class QPushButton;
class RSSFeeder;

// The small dialog that adds a feed by hand or deletes the chosen one. Its
// messages appear in the reader's status line; it closes after every use.
class RSSDelAdd : public QWidget, public Captioned {
    Q_OBJECT
public:
    explicit RSSDelAdd(QWidget *owner = nullptr);

    void applyLanguage() override;

    void openAdd();
    void openDelete(const QString &name);

    // SaveFeed: add the feed typed in.
    void saveFeed();
    // Command1 "Yes": delete the feed.
    void deleteFeed();

    bool isAddMode() const { return m_addMode; }

private:
    void setMode(bool add);
    void tell(const QString &text);
    RSSFeeder *reader() const;

    QLabel *Label2 = nullptr;
    QLineEdit *RSSURL = nullptr;
    QLabel *Label3 = nullptr;
    QLineEdit *RSSName = nullptr;
    QPushButton *SaveFeed = nullptr;
    QLabel *Label1 = nullptr;
    QLabel *RSSFilename = nullptr;
    QPushButton *Command1 = nullptr;
    QPushButton *Command2 = nullptr;

    WindowLook::GradientBars m_bars;
    QPointer<RSSFeeder> m_reader;
    bool m_addMode = true;
};
