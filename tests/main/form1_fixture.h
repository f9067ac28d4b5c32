/*
 * Test support for the main window. chnSection and channelNames build channel list text.
 * Form1Fixture owns a temporary application folder, recorded dialogs, a fake player factory and
 * the Form1 it creates. The tests here write Settings.ini, Language.dll or TV.chn first and only
 * then call make, so the window is built over those files. The Forms registry is reset on entry,
 * then unloaded and reset again on exit, so windows opened by one test do not reach the next.
 */
#pragma once

#include "forms/forms.h"
#include "main/form1.h"
#include "support/fake_media_player.h"
#include "support/recording_dialogs.h"
#include "support/test_folders.h"

#include <QByteArray>
#include <QLabel>
#include <QStringList>
#include <memory>

// A channel section: names[i] with stream http://stream.test/<section>/<i>
// and web site http://site<i>.example.
inline QByteArray chnSection(const QString &section, const QStringList &names)
{
    QByteArray text = "[" + section.toUtf8() + "]\r\n";
    for (int i = 0; i < names.size(); ++i) {
        text += QStringLiteral(
                    "SIT%1=%2\r\nURL%1=http://stream.test/%3/%1\r\nWEB%1=http://site%1.example\r\n")
                    .arg(i)
                    .arg(names.at(i), section)
                    .toUtf8();
    }
    return text;
}

// Numbers are zero-padded to at least two digits, so channelNames(3) gives Channel 00, Channel 01
// and Channel 02.
inline QStringList channelNames(int count, const QString &stem = QStringLiteral("Channel"))
{
    QStringList names;
    for (int i = 0; i < count; ++i)
        names << QStringLiteral("%1 %2").arg(stem).arg(i, 2, 10, QLatin1Char('0'));
    return names;
}

// The main window over a temporary application folder, a fake player and
// recorded message boxes, shown on the offscreen screen.
class Form1Fixture {
public:
    Form1Fixture() { Forms::instance().reset(); }
    ~Form1Fixture()
    {
        m_form.reset();
        Forms::instance().unloadAll();
        Forms::instance().reset();
    }

    TestFolders folders;
    RecordingDialogs dialogs;
    FakeMediaPlayer::Factory players;

    void writeTv(const QByteArray &content)
    {
        folders.writeAppFile(QStringLiteral("TV.chn"), content);
    }

    Form1 &make(QSize client = QSize(800, 590))
    {
        m_form = std::make_unique<Form1>();
        m_form->resize(client);
        m_form->show();
        return *m_form;
    }
    Form1 &form() { return *m_form; }
    FakeMediaPlayer *player() const { return players.last(); }

    template <typename T = QWidget> T *child(const QString &name) const
    {
        return m_form->findChild<T *>(name);
    }
    QLabel *row(int index) const
    {
        return child<QLabel>(QStringLiteral("chandisplay1(%1)").arg(index));
    }
    QStringList rowTexts() const
    {
        QStringList texts;
        // row(i) is used without a null check, so the form must hold all 18 labels chandisplay1(0)
        // to chandisplay1(17).
        for (int i = 0; i < 18; ++i)
            texts << row(i)->text();
        return texts;
    }
    // Rows 0..count-1 and that the rest are empty.
    QStringList shownRows() const
    {
        QStringList texts = rowTexts();
        while (!texts.isEmpty() && texts.last().isEmpty())
            texts.removeLast();
        return texts;
    }

private:
    std::unique_ptr<Form1> m_form;
};
