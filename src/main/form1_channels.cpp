// The country and channel browser of the main window.
#include "main/form1.h"

#include "forms/dialogs.h"
#include "main/additional_menu.h"
#include "main/channel_rows.h"
#include "main/form1_widgets.h"
#include "platform/folders.h"
#include "player/media_player.h"
#include "text/plain_text.h"

#include <QComboBox>
#include <QLabel>
#include <QScrollBar>
#include <QSignalBlocker>

// Shows the list's title in Label8, then empties the combo, the channel list and every row text.
// It then reads the countries from the list file: an additional list comes from additionalListPath
// in the app folder, the main lists from their fixed file names. On a read error it reports and
// stops, leaving the browser empty.
void Form1::loadChannelFile(ChannelList::Variant variant, const QString &additionalName)
{
    using ChannelList::Variant;
    switch (variant) {
    case Variant::WebTV:
        Label8->setText(Label1->text());
        break;
    case Variant::WebRadio:
        Label8->setText(Label2->text());
        break;
    case Variant::Additional:
        Label8->setText(additionalName);
        break;
    }

    Combo1->clear();
    m_List1.clear();
    clearRows(int(chandisplay1.size()) - 1);

    m_channelpath = variant == Variant::Additional
                        ? additionalListPath(Folders::appFolder(), additionalName)
                        : Folders::appFile(ChannelList::fileName(variant));
    const ChannelList::Countries countries =
        ChannelList::listCountries(m_ini, m_channelpath, variant);
    if (countries.error.number) {
        reportError(this, countries.error);
        return;
    }
    Combo1->addItems(countries.names);
    // Index -1 leaves no country chosen until initialCountry's match is found below.
    Combo1->setCurrentIndex(-1);

    // Only a web radio list uses the radio picture; web TV and additional lists both show
    // Picture1's.
    Picture12->setPicture(variant == Variant::WebRadio ? Picture2->picture() : Picture1->picture());

    const QString country = ChannelList::initialCountry(variant, countries.names);
    // MatchFixedString compares without regard to case, so a stored country differing only in case
    // still matches.
    const int index = Combo1->findText(country, Qt::MatchFixedString);
    if (country.isEmpty() || index < 0) {
        // An additional list without countries is a missing list; a main list
        // without its usual country is a bad value.
        if (countries.names.isEmpty() && variant == Variant::Additional)
            showListMissing(this);
        else
            showError(this, AppError::fromNumber(ErrorNumber::InvalidPropertyValue));
        return;
    }
    Combo1->setCurrentIndex(index);
    selectCountry();
}

// Loads the channel names of the country now shown in Combo1 and fills the rows from the first
// channel.
void Form1::selectCountry()
{
    m_Searchcountry = Combo1->currentText();
    {
        // Back to the top without a refresh: the rows are rebuilt below.
        const QSignalBlocker blocker(VScroll1);
        VScroll1->setValue(0);
    }
    m_List1.clear();
    clearRows(int(chandisplay1.size()) - 1);

    ChannelList::Names names = ChannelList::channelNames(m_ini, m_channelpath, m_Searchcountry);
    if (names.error.number) {
        reportError(this, names.error);
        return;
    }
    m_Text2 = names.lastKeyStart;
    m_List1.setItems(std::move(names.names));
    fillRows();
}

// ChannelRows::fillRows writes texts for rows up to lastVisibleRow and returns the scroll maximum.
// The rows are shown even when it returns none; that case is reported as an invalid value and
// leaves the scroll bar unchanged.
void Form1::fillRows()
{
    const std::optional<int> maximum = ChannelRows::fillRows(m_List1, m_rowTexts, lastVisibleRow());
    showRows();
    if (!maximum) {
        showError(this, AppError::fromNumber(ErrorNumber::InvalidPropertyValue));
        return;
    }
    const QSignalBlocker blocker(VScroll1);
    VScroll1->setRange(0, *maximum);
    VScroll1->setEnabled(true);
}

void Form1::onScroll(int value)
{
    ChannelRows::scrollRows(m_List1, m_rowTexts, lastVisibleRow(), value);
    showRows();
}

// Clears row texts 0 to upTo inclusive, bounded by m_rowTexts' size, so passing the row count
// minus one clears them all. A negative upTo clears nothing.
void Form1::clearRows(int upTo)
{
    for (int row = 0; row <= upTo && row < m_rowTexts.size(); ++row)
        m_rowTexts[row].clear();
    showRows();
}

// Only changed texts are set, so unchanged rows are not redrawn. m_rowTexts needs an entry for
// every row label.
void Form1::showRows()
{
    for (int row = 0; row < int(chandisplay1.size()); ++row) {
        ClickLabel *label = chandisplay1[size_t(row)];
        if (label->text() != m_rowTexts.at(row))
            label->setText(m_rowTexts.at(row));
    }
}

// Rows below kAlwaysVisible count even when hidden; above them, the highest row not explicitly
// hidden wins. isHidden reflects hide() and setVisible(false) only, so the result holds before the
// window is first shown.
int Form1::lastVisibleRow() const
{
    int last = ChannelRows::kAlwaysVisible - 1;
    for (int row = 0; row < int(chandisplay1.size()); ++row) {
        if (!chandisplay1[size_t(row)]->isHidden())
            last = std::max(last, row);
    }
    return last;
}

// The row's displayed text is the channel name used for lookup. An empty row yields an empty name,
// which connectSelected ignores.
void Form1::selectRow(int row)
{
    m_connectchannel = chandisplay1[size_t(row)]->text();
}

void Form1::connectRow(int row)
{
    selectRow(row);
    connectSelected();
}

void Form1::updateRowToolTips()
{
    for (ClickLabel *label : chandisplay1)
        label->setToolTip(PlainText::toolTip(label->text()));
}

// Looks the selected name up in the current country's list. A channel that is not found changes
// nothing, and without a player only the web-site field is updated.
void Form1::connectSelected()
{
    // Nothing selected: there is nothing to look up.
    if (m_connectchannel.isEmpty())
        return;
    const ChannelList::Channel channel =
        ChannelList::lookupChannel(m_ini, m_channelpath, m_Searchcountry, m_connectchannel);
    if (channel.error.number) {
        reportError(this, channel.error);
        return;
    }
    if (!channel.found)
        return;
    if (m_player)
        m_player->setURL(channel.stream);
    setConnectWebsite(channel.website);
}
