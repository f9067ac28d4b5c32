/*
 * Holds the fixed tables that say which language keys compose each window's control texts and tool
 * tips, plus the settings window's message compositions, and answers lookups on them. buildTables
 * and buildMessages fill lists that tables() and messages() keep in function-local statics built
 * on first use. rows picks one window's table by its name. keysOf pulls the placeholder names out
 * of a composition with a regular expression, and allKeys runs it over every row and message to
 * collect each key once.
 */
#include "settings/caption_tables.h"

#include <QRegularExpression>

namespace CaptionTables {
namespace {
using P = Property;

// A caption row carries the text the control starts with and has refreshOnly false, so it is
// applied when the window opens as well as on a refresh.
Row caption(const char *control, const char *composition, const char *builtIn)
{
    return {QString::fromUtf8(control), P::Caption, QString::fromUtf8(composition),
            QString::fromUtf8(builtIn), false};
}

// A tool-tip row keeps builtIn as a null QString, which marks a control without text of its own.
Row toolTip(const char *control, const char *composition)
{
    return {QString::fromUtf8(control), P::ToolTip, QString::fromUtf8(composition), QString(),
            false};
}

QList<Table> buildTables()
{
    // The order of appends is the order a language refresh addresses the windows.
    QList<Table> t;

    // Label13's leading blank is part of the label's layout, not of the word,
    // so it stays in front of the text in every language.
    t.append({QStringLiteral("Form1"),
              {
                  caption("Label7", "{Menu}", "MENU"),
                  caption("Label1", "{WebTV}", "Web TV"),
                  caption("Label2", "{WebRadio}", "Web Radio"),
                  caption("Label3", "{LocalMedia}", "Local Media"),
                  caption("Label5", "{Favourites}", "Favourites"),
                  caption("Label6", "{Settings}", "Settings"),
                  caption("Label9", "{LiveUpdate}", "Live Update"),
                  caption("Label17", "{Additional}", "Additional"),
                  caption("abcap", "{About}", "About"),
                  caption("Label16", "{CountrySelect}", "Country Select"),
                  caption("Label13", " {Channels}", " Channels"),
                  caption("stoptxt", "{Stop}", "Stop"),
                  caption("favtxt", "{AddFav}", "Add Fav"),
                  caption("Fulltxt", "{Fullscreen}", "FullScreen"),
                  caption("contxt", "{Connect}", "Connect"),
                  caption("Label12", "{BandQuality}", "Band Quality:"),
                  toolTip("Picture13", "{RSSMouseOver}"),
                  toolTip("wwwimage", "{Online}"),
                  toolTip("soundimage", "{Volume}"),
                  toolTip("infoimage", "{Information}"),
                  toolTip("connectwebsite", "{VisitWebsite}"),
                  toolTip("Combo1", "{ClickToSelectCountry}"),
                  toolTip("Combo2", "{ClickToSelectAdditional}"),
                  toolTip("Picture8", "{Stop} {Current} {Media}"),
                  toolTip("Picture9", "{Add} {Selected} {To} {Favourites}"),
                  toolTip("Picture10", "{Fullscreen} {Mode}"),
                  toolTip("Picture11", "{Connect} {To} {Selected} {Media}"),
                  caption("Label15", "{Games}", "Games"),
                  toolTip("Picture18", "{Games}"),
                  toolTip("Picture19", "{Open} {Location}({Url})"),
              }});

    // Control names are looked up only within one window's table, so Label1, Command1 and Command2
    // here never clash with the same names elsewhere.
    t.append(
        {QStringLiteral("addfavmsg"),
         {
             caption("Label1", "{WouldYouLikeToAdd}", "Would You Like to Add"),
             caption("Label3", "{ToYourFavourites}", "To Your Favourites."),
             caption("savaddtxt", "{Addedtofavs}", "Successfully Added To Your Favourites"),
             caption("alreadyinlisttxt", "{AlreadyPresent}", "Already Present In Your Favourites"),
             caption("nofavsfound", "{NoFavsFound}",
                     "No Favourites Found, Please Add Some Favourites"),
             caption("Command2", "{Cancel}", "Cancel"),
             caption("Command1", "{Yes}", "Yes"),
         }});

    // Command1's caption needs two keys. If either is missing from the language, the control keeps
    // its built-in text.
    t.append({QStringLiteral("ConnectionCheck"),
              {
                  caption("Command2", "{Exit}", "Exit"),
                  caption("Command1", "{Check} {Connectivity}", "Check Connectivity"),
              }});

    // Text outside the braces, such as the colons of Label5, Label9 and Label7 or the literal word
    // in Frame2 below, is copied as it stands into every language.
    t.append({QStringLiteral("Vidzone"),
              {
                  caption("cmdSearch", "{Search}", "Search"),
                  toolTip("Picture1", "{Return}"),
                  caption("Label1", "{Return}", "Return"),
                  caption("Label5", "{Download}:", "Download:"),
                  caption("Label9", "{File} {Name}:", "File Name:"),
                  caption("Label7", "{Save} {Location}:", "Save Location:"),
                  toolTip("dlopen", "{Open} {Downloads} {Folder}"),
                  toolTip("Label4", "{Next} {Page}"),
                  toolTip("Label3", "{Previous} {Page}"),
                  toolTip("txtSearch", "{EnterSearch}"),
                  toolTip("Image3", "{Download} {Selected} {Item}"),
              }});

    // stoptxt and Picture8 also appear in Form1 with other keys. Rows belong to their own window,
    // so each window gets its own text.
    t.append({QStringLiteral("Favs"),
              {
                  caption("stoptxt", "{Remove}", "Remove"),
                  caption("Label1", "{Connect}", "Connect"),
                  toolTip("Picture11", "{Connect} {To} {Selected} {Media}"),
                  toolTip("Picture8", "{Remove} {Selected} {From} {Favourites}"),
              }});

    // Command1 appears twice, once per property, so both its caption and its tool tip are set.
    t.append({QStringLiteral("LiveUpdate"),
              {
                  toolTip("List1", "{Select} {Required} {Updates}"),
                  caption("Command3", "{Cancel}", "Cancel"),
                  caption("Command1", "{Download}", "Download"),
                  toolTip("Command1", "{Download} {Selected} {Updates}"),
              }});

    // With refreshOnly set, applyCaptions skips this row when the Media window opens, and only
    // Langrefresh applies it.
    Row gamesLabel = caption("Label10", "{Games}", "Games");
    gamesLabel.refreshOnly = true;
    // Control names such as "autonext(0)" are compared literally with objectName, parentheses
    // included.
    t.append({QStringLiteral("Media"),
              {
                  caption("Label7", "{Menu}", "MENU"),
                  caption("Label13", "{Return}", "Return"),
                  caption("Label1", "{QuickLaunch}", "Quick Launch"),
                  toolTip("Picture15", "{RSSMouseOver}"),
                  toolTip("Picture1", "{Return}"),
                  toolTip("Picture7", "{Previous}"),
                  toolTip("Picture5", "{Stop}"),
                  toolTip("Picture4", "{Play}"),
                  toolTip("Picture6", "{Pause}"),
                  toolTip("Picture8", "{Next}"),
                  caption("openfil", "{Open} {File}(s)..", "Open File(s).."),
                  caption("openfil2", "{Open} {File}(s)..", "Open File(s).."),
                  caption("OpnVidzone", "{Open} Vidzone {Directory}", "Open Vidzone Directory"),
                  caption("Opn", "{Open}", "Open"),
                  caption("openurl", "{Open} {URL}", "Open URL"),
                  caption("VCDMode", "{VCDMode}", "VCD Mode"),
                  caption("SVCDMode", "{SVCDMode}", "SVCD Mode"),
                  caption("DVDMode", "{DVDMode}", "DVD Mode"),
                  toolTip("soundimage", "{Volume}"),
                  caption("autonext(0)", "{AutoNext}", "Auto Next"),
                  caption("autonext(1)", "{RandomPlay}", "Random Play"),
                  toolTip("Picture10", "{QuickLaunch} ({File} {Mode})"),
                  toolTip("Picture11", "{QuickLaunch} ({DVDMode})"),
                  toolTip("Picture12", "{QuickLaunch} ({SVCDMode})"),
                  toolTip("Picture13", "{QuickLaunch} ({VCDMode})"),
                  toolTip("Picture9", "{Click} {To} {Select}"),
                  gamesLabel,
              }});

    t.append({QStringLiteral("opnURL"),
              {
                  caption("Command1", "{Connect}", "Connect"),
              }});

    // lblSubscribed mixes keys with literal parentheses: keysOf returns RSS, Feeds and
    // PleaseSelect, and the brackets and spaces stay as written.
    t.append({QStringLiteral("RSSFeeder"),
              {
                  caption("lblSubscribed", "{RSS} {Feeds} ({PleaseSelect})",
                          "RSS Feeds (Please Select A Feed)"),
                  caption("Fee", "{Feeds} {Added}", "Feeds Added:"),
                  caption("Label18", "{Headlines}", "Headlines"),
                  caption("Label2", "{Headline} {Count}", "Headline Count:"),
                  caption("Command1", "{Close}", "Close"),
                  toolTip("Picture13", "{Search} {For} {New} {RSS} {Feeds}"),
                  toolTip("Picture1", "{Add} {RSS} {Feed} ({Manual})"),
                  toolTip("Picture2", "{Delete} {Selected} {RSS} {Feed}"),
              }});

    // These control names match the objectNames RSSSearch sets in its constructor. A renamed
    // control there would silently lose its language text.
    t.append({QStringLiteral("RSSSearch"),
              {
                  caption("Command2", "{Cancel}", "Cancel"),
                  caption("Command1", "{Add} {Selected} {Feeds} {Now}", "ADD Selected Feeds Now"),
                  toolTip("List1", "{Select} {New} {Feeds} {To} {Add}"),
              }});

    // An empty control name addresses the window itself, so this first row sets the settings
    // window's title.
    t.append({QStringLiteral("Settings"),
              {
                  caption("", "{Settings}", "Settings"),
                  caption("Frame1", "{General} {Settings}", "General Settings"),
                  caption("Label2", "{Appearance}", "Appearance:"),
                  caption("Label1", "{Language}", "Language:"),
                  caption("Frame4", "{Font}", "Font"),
                  caption("Command4", "{Restore} {Default}", "Restore Default"),
                  caption("Command3", "{Apply}", "Apply"),
                  caption("Frame2", "Vidzone {Settings}", "Vidzone Settings"),
                  caption("Frame3", "{Saved} {Downloads} {Folder}", "Saved Downloads Folder"),
                  caption("Command6", "{Open} {Folder}", "Open Folder"),
                  caption("Command1", "{Change}", "Change"),
                  caption("Frame5", "{Update}", "Update"),
                  caption("Check1", "{Automatic} {Update} {Check}", "Automatic Update Check"),
                  caption("Frame6", "{User} {Content} {Rating}", "User Content Rating"),
                  caption("Frame7", "{Connection}", "Connection"),
                  caption("Command5", "{Connection} {Check}", "Connection Check"),
                  caption("Command2", "{Exit} {Settings}", "Exit Settings"),
                  caption("Frame8", "{Additional} {Content} {Installed}",
                          "Additional Content Installed"),
                  caption("Command7", "{Remove}", "Remove"),
              }});

    // The {Games} key is shared with Form1's Label15 and the Media window's Label10.
    t.append({QStringLiteral("Games"),
              {
                  caption("Label1", "{Return}", "Return"),
                  caption("Label2", "{Search} {By} {Name}", "Search by Name"),
                  caption("Label3", "{Search} {By} {Type}", "Search by Type"),
                  caption("Label4", "{Games} {Found}", "Games Found:"),
                  caption("Label7", "{Stop}", "Stop"),
                  caption("Label6", "{Connect}", "Connect"),
              }});

    // The result is stored in the static inside tables(), so this function runs once.
    return t;
}

QList<Message> buildMessages()
{
    // Each message is id, composition and built-in English text. keysOf matches only braced keys,
    // so "%1" is left for the settings window to fill in. Spacing such as the two blanks before
    // '%1', and the \r\n line breaks between the AdultWarning keys, are kept as written.
    return {
        {QStringLiteral("ChangeLanguage"),
         QStringLiteral("{Change} {Default} {Language} {To}  '%1'"),
         QStringLiteral("Change Default Language: To  '%1'")},
        {QStringLiteral("RatingRestored"),
         QStringLiteral("{Default} {Content} {Rating} {Restored}"),
         QStringLiteral("Default Content Rating Restored")},
        {QStringLiteral("AdultWarning"),
         QStringLiteral("{AdultWarning}\r\n{AdultCaution}\r\n\r\n{AdultConfirm}"),
         QStringLiteral("Warning: You Are About To Allow Adult Content.\r\n"
                        "Some Channels And Updates May Not Be Suitable For Viewers Under 18.\r\n"
                        "\r\n"
                        "Are You 18 Or Over And Do You Wish To Continue?")},
        {QStringLiteral("FontRestored"), QStringLiteral("{Default} {Font} {Restored}"),
         QStringLiteral("Default Font Restored")},
        {QStringLiteral("RemoveList"), QStringLiteral("{Delete} %1 {From} Tuneloom"),
         QStringLiteral("Delete %1 From Tuneloom")},
        {QStringLiteral("ListRemoved"), QStringLiteral("%1 {Removed}"),
         QStringLiteral("%1 Removed")},
    };
}
} // namespace

const QList<Table> &tables()
{
    // Built on the first call and kept for the program's life. C++ runs that first initialization
    // once even with concurrent callers, and every caller gets the same list.
    static const QList<Table> all = buildTables();
    return all;
}

QList<Row> rows(const QString &formName)
{
    // Linear, case-sensitive search where the first table with the name wins and its rows are
    // copied out. An unknown name gives an empty list, so applyCaptions then changes nothing.
    for (const Table &table : tables()) {
        if (table.form == formName)
            return table.rows;
    }
    return {};
}

const QList<Message> &messages()
{
    // Same once-only static as tables().
    static const QList<Message> all = buildMessages();
    return all;
}

QStringList keysOf(const QString &composition)
{
    // Matches a brace pair holding at least one character that is not a brace. "{}" gives nothing,
    // and in "{a{b}}" only b is found, because only the inner pair has no brace inside.
    static const QRegularExpression placeholder(QStringLiteral("\\{([^{}]+)\\}"));
    QStringList keys;
    for (const auto &match : placeholder.globalMatch(composition))
        keys << match.captured(1);
    return keys;
}

QStringList allKeys()
{
    QStringList keys;
    // Adds keys in order of first appearance and skips repeats.
    auto add = [&keys](const QString &composition) {
        for (const QString &key : keysOf(composition)) {
            if (!keys.contains(key))
                keys << key;
        }
    };
    // Tables come before messages, so "Menu" from Form1's first row is the first key. A key used
    // both in a table and in a message, like Change, appears once, at its table position.
    for (const Table &table : tables()) {
        for (const Row &row : table.rows)
            add(row.composition);
    }
    for (const Message &message : messages())
        add(message.composition);
    return keys;
}

} // namespace CaptionTables
