#include "platform/ui/BalloonTip.h"

#include <QApplication>
#include <QGuiApplication>
#include <QGridLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QRegion>
#include <QScreen>
#include <QStyle>
#include <QTimer>

namespace tarvik::ui {
namespace {

constexpr int kArrow = 10;  // height of the pointer between the note and the edit
constexpr int kRadius = 6;

class TBalloon : public QWidget {
public:
    TBalloon(QWidget* edit, const QString& title, const QString& text, TBalloonIcon icon, int timeoutMs)
        : QWidget(edit, Qt::ToolTip | Qt::FramelessWindowHint), m_edit(edit) {
        setObjectName(QStringLiteral("BalloonTip"));
        setAttribute(Qt::WA_DeleteOnClose);
        // Without a compositing window manager a translucent window shows black where it is
        // transparent: there the balloon is opaque and cut to its shape by a mask.
        if (Composited()) setAttribute(Qt::WA_TranslucentBackground);
        setAttribute(Qt::WA_ShowWithoutActivating);
        setFocusPolicy(Qt::NoFocus);
        auto* grid = new QGridLayout(this);
        grid->setContentsMargins(10, 8 + kArrow, 10, 8);
        grid->setHorizontalSpacing(8);
        auto* iconLabel = new QLabel(this);
        iconLabel->setObjectName(QStringLiteral("Icon"));
        if (const QIcon i = IconOf(icon); !i.isNull()) iconLabel->setPixmap(i.pixmap(16, 16));
        else iconLabel->hide();
        auto* titleLabel = new QLabel(title, this);
        titleLabel->setObjectName(QStringLiteral("Title"));
        QFont bold = titleLabel->font();
        bold.setBold(true);
        titleLabel->setFont(bold);
        titleLabel->setVisible(!title.isEmpty());
        auto* textLabel = new QLabel(text, this);
        textLabel->setObjectName(QStringLiteral("Text"));
        textLabel->setWordWrap(true);
        textLabel->setMaximumWidth(320);
        grid->addWidget(iconLabel, 0, 0, Qt::AlignTop);
        grid->addWidget(titleLabel, 0, 1);
        grid->addWidget(textLabel, 1, 1);
        adjustSize();
        place();
        if (!Composited()) setMask(QRegion(Shape().toFillPolygon().toPolygon()));
        qApp->installEventFilter(this);
        connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
            if (!Keeps(now)) close();
        });
        if (timeoutMs > 0) QTimer::singleShot(timeoutMs, this, &QWidget::close);
    }

protected:
    bool eventFilter(QObject*, QEvent* e) override {
        switch (e->type()) {
        case QEvent::KeyPress:
        case QEvent::MouseButtonPress:
        case QEvent::Wheel: close(); break;
        default: break;
        }
        return false; // the key or click still reaches its target
    }

    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        if (!Composited()) p.fillRect(rect(), palette().color(QPalette::ToolTipBase));
        p.setPen(palette().color(QPalette::ToolTipText));
        p.setBrush(palette().color(QPalette::ToolTipBase));
        p.drawPath(Shape());
    }

private:
    // The platforms that always composite their windows; elsewhere (X11 with or without a
    // compositor, framebuffers, the off-screen platform) the balloon is drawn opaque.
    static bool Composited() {
        const QString platform = QGuiApplication::platformName();
        return platform.startsWith(QLatin1String("wayland")) || platform == QLatin1String("cocoa") ||
               platform == QLatin1String("windows");
    }

    // The rounded note with its pointer.
    QPainterPath Shape() const {
        const QRectF body = QRectF(rect()).adjusted(0.5, kArrow + 0.5, -0.5, -0.5);
        QPainterPath path;
        path.addRoundedRect(body, kRadius, kRadius);
        QPainterPath arrow;
        arrow.moveTo(m_tipX, 0.5);
        arrow.lineTo(m_tipX, body.top() + 1);
        arrow.lineTo(m_tipX + kArrow * 1.5, body.top() + 1);
        arrow.closeSubpath();
        return path.united(arrow);
    }

    // The focus still rests on the edit (or on the part of it that takes the keys).
    bool Keeps(const QWidget* now) const {
        return m_edit && now &&
               (now == m_edit || m_edit->isAncestorOf(now) || now->focusProxy() == m_edit ||
                m_edit->focusProxy() == now);
    }

    static QIcon IconOf(TBalloonIcon icon) {
        QStyle* s = QApplication::style();
        switch (icon) {
        case TBalloonIcon::Info: return s->standardIcon(QStyle::SP_MessageBoxInformation);
        case TBalloonIcon::Warning: return s->standardIcon(QStyle::SP_MessageBoxWarning);
        case TBalloonIcon::Error: return s->standardIcon(QStyle::SP_MessageBoxCritical);
        case TBalloonIcon::None: break;
        }
        return {};
    }

    // The pointer's tip touches the edit a little inside its lower left part.
    void place() {
        const QPoint tip = m_edit->mapToGlobal(QPoint(qMin(16, m_edit->width() / 2), m_edit->height() - 2));
        m_tipX = 12;
        QPoint topLeft(tip.x() - m_tipX, tip.y());
        if (const QScreen* screen = m_edit->screen()) {
            const QRect area = screen->availableGeometry();
            const int shift = qMax(0, topLeft.x() + width() - area.right());
            topLeft.rx() -= shift;
            m_tipX += shift;
        }
        move(topLeft);
    }

    QPointer<QWidget> m_edit;
    int m_tipX = 12;
};

QPointer<QWidget>& Current() {
    static QPointer<QWidget> current;
    return current;
}

} // namespace

void ShowEditBalloon(QWidget* edit, const QString& title, const QString& text, TBalloonIcon icon, int timeoutMs) {
    HideBalloonTip();
    if (!edit) return;
    auto* balloon = new TBalloon(edit, title, text, icon, timeoutMs);
    Current() = balloon;
    balloon->show();
}

QWidget* ActiveBalloonTip() {
    QWidget* w = Current().data();
    return w && w->isVisible() ? w : nullptr;
}

void HideBalloonTip() {
    if (QWidget* w = Current().data()) w->close();
    Current() = nullptr;
}

} // namespace tarvik::ui
