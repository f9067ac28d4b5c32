#include "settings/captions.h"

#include "forms/forms.h"
#include "settings/caption_tables.h"
#include "settings/settings_file.h"
#include "text/plain_text.h"

#include <QGroupBox>
#include <QLabel>
#include <QList>
#include <QMenu>
#include <QSet>
#include <QVariant>
#include <QWidget>

namespace {
bool g_refreshing = false;

// Finds a control of the window by name, shallowest first. Other top-level
// windows owned by this one are not searched (they have their own tables),
// but its pop-up menus are.
QObject *findControl(QWidget *window, const QString &name)
{
    QList<QObject *> level = window->children();
    while (!level.isEmpty()) {
        QList<QObject *> next;
        for (QObject *child : std::as_const(level)) {
            if (auto *widget = qobject_cast<QWidget *>(child)) {
                if (widget->isWindow() && !qobject_cast<QMenu *>(widget))
                    continue;
            }
            if (child->objectName() == name)
                return child;
            next += child->children();
        }
        level = next;
    }
    return nullptr;
}

// The Qt property that shows a caption or tool tip on this kind of object.
const char *propertyName(QObject *target, bool isWindow, CaptionTables::Property property)
{
    if (property == CaptionTables::Property::ToolTip)
        return "toolTip";
    if (isWindow)
        return "windowTitle";
    if (qobject_cast<QGroupBox *>(target) || qobject_cast<QMenu *>(target))
        return "title";
    return "text";
}

void applyRow(QWidget *window, const CaptionTables::Row &row, const QString &language)
{
    const bool isWindow = row.control.isEmpty();
    QObject *target = isWindow ? window : findControl(window, row.control);
    if (!target)
        return;
    const char *property = propertyName(target, isWindow, row.property);
    if (target->metaObject()->indexOfProperty(property) < 0)
        return;

    // Remember the designed text the first time, so that a later language
    // lacking a key can give it back instead of leaving the control blank.
    const QByteArray memory = QByteArrayLiteral("_tuneloom_builtin_") + property;
    QVariant builtIn = target->property(memory.constData());
    if (!builtIn.isValid()) {
        builtIn = target->property(property).toString();
        target->setProperty(memory.constData(), builtIn);
    }

    QString text;
    if (!composeText(row.composition, language, text))
        text = builtIn.toString();
    // Texts of the language file are words, never markup.
    if (row.property == CaptionTables::Property::ToolTip)
        text = PlainText::toolTip(text);
    else if (auto *label = qobject_cast<QLabel *>(target))
        label->setTextFormat(Qt::PlainText);
    target->setProperty(property, text);
}

void applyForm(QWidget *window, const QString &formName)
{
    if (auto *captioned = dynamic_cast<Captioned *>(window))
        captioned->applyLanguage();
    else
        applyCaptions(window, formName);
}
} // namespace

void applyCaptions(QWidget *window, const QString &formName)
{
    if (!window)
        return;
    const QString language = SettingsFile::language();
    if (language.isEmpty())
        return;
    for (const CaptionTables::Row &row : CaptionTables::rows(formName)) {
        if (row.refreshOnly && !g_refreshing)
            continue;
        applyRow(window, row, language);
    }
}

void Langrefresh()
{
    if (SettingsFile::language().isEmpty())
        return;
    const bool wasRefreshing = g_refreshing;
    g_refreshing = true;
    Forms &forms = Forms::instance();
    QSet<QWidget *> done;
    for (const CaptionTables::Table &table : CaptionTables::tables()) {
        if (QWidget *window = forms.loaded(table.form)) {
            done.insert(window);
            applyForm(window, table.form);
        }
    }
    // Windows without a table of their own may still compose captions.
    for (const QString &name : forms.loadedNames()) {
        QWidget *window = forms.loaded(name);
        if (window && !done.contains(window)) {
            done.insert(window);
            if (auto *captioned = dynamic_cast<Captioned *>(window))
                captioned->applyLanguage();
        }
    }
    g_refreshing = wasRefreshing;
}
