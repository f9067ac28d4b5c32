/*
 * Helpers audit widgets through Qt's accessibility interfaces. unnamedControls walks a window's
 * accessible tree depth first. It lists each visible element that has an empty trimmed name and is
 * either interactive (by role or because it offers a press action) or a Graphic, as "path (Role)".
 * The other helpers query one widget: its accessible name, its role name, or pressing it through
 * its press action.
 */
#include "support/accessibility_audit.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QMetaEnum>
#include <QWidget>

namespace {

QString roleName(QAccessible::Role role)
{
    const QMetaEnum roles = QMetaEnum::fromType<QAccessible::Role>();
    // valueToKey returns null for a value the enum does not list, so the raw number is used
    // instead. Example: Button gives "Button".
    const char *key = roles.valueToKey(role);
    return key ? QString::fromLatin1(key) : QString::number(int(role));
}

// Roles a person acts on.
bool isInteractive(QAccessible::Role role)
{
    switch (role) {
    case QAccessible::Button:
    case QAccessible::CheckBox:
    case QAccessible::RadioButton:
    case QAccessible::ComboBox:
    case QAccessible::EditableText:
    case QAccessible::List:
    case QAccessible::ListItem:
    case QAccessible::Link:
    case QAccessible::MenuItem:
    case QAccessible::ButtonMenu:
    case QAccessible::ButtonDropDown:
    case QAccessible::PageTab:
    case QAccessible::ScrollBar:
    case QAccessible::Slider:
    case QAccessible::SpinBox:
    case QAccessible::ProgressBar:
    case QAccessible::Table:
    case QAccessible::Tree:
        return true;
    default:
        return false;
    }
}

bool offersPress(QAccessibleInterface *iface)
{
    // A missing action interface counts as offering no press.
    QAccessibleActionInterface *actions = iface->actionInterface();
    return actions && actions->actionNames().contains(QAccessibleActionInterface::pressAction());
}

QString pathOf(QAccessibleInterface *iface)
{
    QStringList parts;
    // Climbs QObject parents from the element's object, using each objectName or else its class
    // name. It stops after adding the first window, giving paths such as "Dialog/okButton".
    for (QObject *o = iface->object(); o; o = o->parent()) {
        const QString name = o->objectName();
        parts.prepend(name.isEmpty() ? QString::fromLatin1(o->metaObject()->className()) : name);
        if (o->isWidgetType() && static_cast<QWidget *>(o)->isWindow())
            break;
    }
    return parts.join(QLatin1Char('/'));
}

void walk(QAccessibleInterface *iface, QStringList &unnamed, int depth)
{
    // Null or invalid interfaces end the branch. The depth cap of 64 bounds the recursion.
    if (!iface || !iface->isValid() || depth > 64)
        return;
    const QAccessible::State state = iface->state();
    // An invisible element stops the walk for its whole subtree, so hidden children are never
    // reported.
    if (state.invisible)
        return;
    const QAccessible::Role role = iface->role();
    const QString name = iface->text(QAccessible::Name).trimmed();
    const bool clickable = isInteractive(role) || offersPress(iface);
    // Pictures that say something (icons, logos) are graphics and need a
    // name; pure decoration is not reported as a graphic at all. A label
    // without text has nothing to read.
    const bool picture = role == QAccessible::Graphic;
    // The name is trimmed first, so a whitespace-only name counts as missing.
    if (name.isEmpty() && (clickable || picture))
        unnamed << QStringLiteral("%1 (%2)").arg(pathOf(iface), roleName(role));
    // Children are walked whether or not their parent was reported.
    for (int i = 0; i < iface->childCount(); ++i)
        walk(iface->child(i), unnamed, depth + 1);
}

} // namespace

QStringList unnamedControls(QWidget *window)
{
    QStringList unnamed;
    walk(QAccessible::queryAccessibleInterface(window), unnamed, 0);
    return unnamed;
}

QString accessibleNameOf(QWidget *control)
{
    QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(control);
    return iface ? iface->text(QAccessible::Name) : QString();
}

QString accessibleRoleOf(QWidget *control)
{
    QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(control);
    return iface ? roleName(iface->role()) : QString();
}

bool pressAccessibly(QWidget *control)
{
    QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(control);
    // Returns false without acting when there is no interface or no press action, so callers can
    // assert that the press happened.
    if (!iface || !offersPress(iface))
        return false;
    iface->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    return true;
}
