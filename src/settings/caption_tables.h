#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// Which language text feeds which caption or tool tip of every window.
//
// A composition is literal text with "{Key}" placeholders, each replaced by
// that key's text in the chosen language: "{Open} {Location}({Url})".
namespace CaptionTables {

enum class Property {
    Caption, // a label's or button's text, a frame's or menu's title, a window's title
    ToolTip,
};

struct Row {
    // objectName of the control; empty for the window itself.
    QString control;
    Property property = Property::Caption;
    QString composition;
    // The text the window shows before a language is applied, or a null
    // string when the control has none of its own (most tool tips).
    QString builtIn;
    // Applied only by a language refresh, not when the window opens.
    bool refreshOnly = false;
};

struct Table {
    QString form; // the window's name in the Forms registry
    QList<Row> rows;
};

// Every window's table, in the order a language refresh addresses them.
const QList<Table> &tables();
// The rows of one window; empty for a window without captions.
QList<Row> rows(const QString &formName);

// Compositions of the settings window's message boxes (no control of their
// own); "%1" stands for a name the window inserts.
struct Message {
    QString id;
    QString composition;
    QString builtIn; // the English text used when the language lacks a key
};
const QList<Message> &messages();

// The keys a composition names, in order: "{Open} {File}(s).." -> Open, File.
QStringList keysOf(const QString &composition);

// Every key used by the tables and messages, without repeats.
QStringList allKeys();

} // namespace CaptionTables
