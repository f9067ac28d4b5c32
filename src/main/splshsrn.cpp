#include "main/splshsrn.h"

#include "forms/dialogs.h"
#include "forms/forms.h"
#include "main/art/art.h"
#include "platform/app_error.h"
#include "platform/folders.h"
#include "platform/shell.h"
#include "settings/settings_file.h"
#include "version.h"

#include <QFileInfo>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QTimer>

namespace {
constexpr int kWidth = 600;
constexpr int kHeight = 250;
const QString kInstaller = QStringLiteral("Update.exe");
} // namespace

SplshSrn::SplshSrn(QWidget *parent) : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint)
{
    Art::init();
    setObjectName(QStringLiteral("SplshSrn"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QString::fromLatin1(tuneloom::kProgramName));
    setWindowIcon(Art::icon(QStringLiteral("tuneloom")));
    setFixedSize(kWidth, kHeight);
    setCursor(Qt::PointingHandCursor);

    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::black);
    pal.setColor(QPalette::WindowText, QColor(0xC8, 0xCF, 0xD6));
    setPalette(pal);
    setAutoFillBackground(true);

    Vernumber = new QLabel(this);
    Vernumber->setObjectName(QStringLiteral("Vernumber"));
    Vernumber->setText(QStringLiteral("Version: ") + QLatin1String(tuneloom::kVersionText));
    QFont small = Vernumber->font();
    small.setPointSizeF(9);
    Vernumber->setFont(small);
    Vernumber->setGeometry(197, 196, 360, 18);
    Vernumber->setCursor(Qt::ArrowCursor);
    // Only a click on the background finishes the splash, not one on the text.
    Vernumber->setAttribute(Qt::WA_NoMousePropagation);

    startcount = new QLabel(QStringLiteral("4"), this);
    startcount->setObjectName(QStringLiteral("startcount"));
    startcount->hide();

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(1000);
    connect(Timer1, &QTimer::timeout, this, &SplshSrn::tick);

    if (QScreen *s = screen())
        move(s->availableGeometry().center() - rect().center());
}

bool SplshSrn::load()
{
    const QString installer = Folders::appFile(kInstaller);
    if (QFileInfo(installer).isFile()) {
        showMessage(this, QStringLiteral("Update Found: Please Follow Any Instructions, Then "
                                         "Restart Tuneloom"));
        QString error;
        if (!Shell::startProgram(installer, &error)) {
            // Ending silently would look like a crash: say why nothing happened.
            showError(this, error.isEmpty()
                                ? AppError::fromNumber(ErrorNumber::PathFileAccess)
                                : AppError::fromDescription(error, ErrorNumber::PathFileAccess));
        }
        return false;
    }

    // Shown only now: the update question above comes before any of the
    // splash is drawn, never over a half-painted window.
    show();
    Timer1->start();

    if (SettingsFile::language().isEmpty())
        Forms::instance().show(QStringLiteral("LanSelector"), this);
    return true;
}

void SplshSrn::tick()
{
    const int left = startcount->text().toInt() - 1;
    startcount->setText(QString::number(left));
    if (!(left > -1))
        finish();
}

void SplshSrn::finish()
{
    if (m_finished)
        return;
    m_finished = true;
    Timer1->stop();

    // The main window is shown before the splash closes, so the program does
    // not see its last window closing in between.
    QWidget *main = Forms::instance().show(QStringLiteral("Form1"));

    // A language selector still open would go down with its owner; hand it
    // over to the main window so the user's choice is not cut short.
    QWidget *selector = Forms::instance().loaded(QStringLiteral("LanSelector"));
    if (selector && selector->parentWidget() == this) {
        const bool visible = selector->isVisible();
        selector->setParent(main, selector->windowFlags());
        if (visible) {
            selector->show();
            // The main window may have opened Live Update on loading; the
            // language question comes first, so keep it in front of that.
            QTimer::singleShot(0, selector, [selector] { selector->raise(); });
        }
    }

    close();
}

void SplshSrn::paintEvent(QPaintEvent *)
{
    const qreal ratio = devicePixelRatioF();
    if (m_background.isNull() || m_background.devicePixelRatio() != ratio)
        m_background = Art::pixmap(QStringLiteral("splash"), size(), ratio);
    QPainter painter(this);
    painter.drawPixmap(0, 0, m_background);
}

void SplshSrn::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        finish();
    else
        QWidget::mousePressEvent(event);
}
