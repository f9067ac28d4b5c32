/*
 * Reads caption texts from the language profile file, opening it anew for each lookup, and
 * assembles message texts from compositions of "{Key}" placeholders and literal text.
 * languageMessage finds a message in the caption tables and composes it in the stored language. If
 * any key comes back empty, it composes the built-in text with no language instead, so a message
 * is never shown half translated.
 */
#include "settings/language_file.h"

#include "platform/folders.h"
#include "profile/cds_cini.h"
#include "settings/caption_tables.h"
#include "settings/settings_file.h"

QString languageFilePath()
{
    return Folders::appFile(QStringLiteral("Language.dll"));
}

QStringList languageNames()
{
    CDS_CIni ini;
    ini.setFilename(languageFilePath());
    QStringList sections;
    // If the file's sections cannot be enumerated, there are no languages at all, so the selector
    // shows an empty list.
    if (!ini.Enum_SectionNames(sections))
        return {};
    QStringList names;
    for (const QString &section : std::as_const(sections)) {
        // Section names match without regard to case, so "versioninfo" is
        // the same reserved section.
        if (section.compare(QLatin1String("VersionInfo"), Qt::CaseInsensitive) != 0)
            names << section;
    }
    return names;
}

QString languageText(const QString &language, const QString &key)
{
    // Without a language there is no section to read, so the file is not even opened.
    if (language.isEmpty())
        return {};
    CDS_CIni ini;
    ini.setFilename(languageFilePath());
    QString text;
    ini.ReadValue(language, key, text);
    return text;
}

QString languageText(const QString &key)
{
    return languageText(SettingsFile::language(), key);
}

bool composeText(const QString &composition, const QString &language, QString &text,
                 const QString &name)
{
    text.clear();
    bool complete = true;
    qsizetype i = 0;
    while (i < composition.size()) {
        const QChar c = composition.at(i);
        if (c == QLatin1Char('{')) {
            const qsizetype close = composition.indexOf(QLatin1Char('}'), i + 1);
            // Only a brace pair with at least one character between the braces is a placeholder;
            // "{}" or an unclosed "{" falls through and is copied literally. Example: "A{}B{X"
            // stays exactly as written.
            if (close > i + 1) {
                const QString value = languageText(language, composition.mid(i + 1, close - i - 1));
                if (value.isEmpty())
                    complete = false;
                text += value;
                i = close + 1;
                continue;
            }
        } else if (c == QLatin1Char('%') && composition.mid(i, 2) == QLatin1String("%1")) {
            // The name goes in here, never into the language texts, so a
            // "%1" inside a text stays as written.
            text += name;
            i += 2;
            continue;
        }
        text += c;
        ++i;
    }
    return complete;
}

QString languageMessage(const QString &id, const QString &name)
{
    for (const CaptionTables::Message &message : CaptionTables::messages()) {
        if (message.id != id)
            continue;
        QString text;
        if (composeText(message.composition, SettingsFile::language(), text, name))
            return text;
        composeText(message.builtIn, QString(), text, name);
        return text;
    }
    return {};
}
