#include "widgets/secret_code_edit.h"

#include "util/secret_text.h"

#include <QKeyEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionFrame>

#include <algorithm>

namespace analyzer {

namespace {

constexpr int TextMargin = 4; // between the frame and the dots, as a line edit keeps it

} // namespace

SecretCodeEdit::SecretCodeEdit(QWidget* parent) : QWidget(parent) {
    setFocusPolicy(Qt::StrongFocus);
    // No input method: it would keep the text being composed.
    setAttribute(Qt::WA_InputMethodEnabled, false);
    setAttribute(Qt::WA_KeyCompression, false);
    setCursor(Qt::IBeamCursor);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setBackgroundRole(QPalette::Base);
}

SecretCodeEdit::~SecretCodeEdit() {
    Clear();
}

QString SecretCodeEdit::TakeText() {
    QString text(typed_.data(), length_);
    Clear();
    return text;
}

void SecretCodeEdit::Clear() {
    WipeMemory(typed_.data(), sizeof typed_);
    length_ = 0;
    update();
}

QSize SecretCodeEdit::sizeHint() const {
    const QFontMetrics metrics(font());
    QStyleOptionFrame option;
    option.initFrom(this);
    const QSize text(metrics.horizontalAdvance(QLatin1Char('x')) * 17 + 2 * TextMargin,
                     metrics.height() + 2 * TextMargin);
    return style()->sizeFromContents(QStyle::CT_LineEdit, &option, text, this);
}

QSize SecretCodeEdit::minimumSizeHint() const {
    return QSize(sizeHint().width() / 2, sizeHint().height());
}

void SecretCodeEdit::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    QStyleOptionFrame frame;
    frame.initFrom(this);
    frame.lineWidth = style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &frame, this);
    frame.midLineWidth = 0;
    frame.state |= QStyle::State_Sunken;
    style()->drawPrimitive(QStyle::PE_PanelLineEdit, &frame, &painter, this);

    const QRect inside = style()
                             ->subElementRect(QStyle::SE_LineEditContents, &frame, this)
                             .adjusted(TextMargin, 0, -TextMargin, 0);
    const QChar dot(style()->styleHint(QStyle::SH_LineEdit_PasswordCharacter, &frame, this));
    const QString dots(length_, dot); // the dots only: the text itself is never drawn
    painter.setPen(palette().color(QPalette::Text));
    painter.drawText(inside, Qt::AlignLeft | Qt::AlignVCenter, dots);
    if (hasFocus()) {
        const QFontMetrics metrics(font());
        const int x = inside.left() + metrics.horizontalAdvance(dots);
        const int top = inside.center().y() - metrics.height() / 2;
        painter.drawLine(x, top, x, top + metrics.height() - 1);
    }
}

void SecretCodeEdit::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Backspace) {
        if (length_ > 0) {
            typed_[static_cast<size_t>(--length_)] = QChar();
            update();
        }
        return;
    }
    const QString text = event->text();
    const bool printable = !text.isEmpty() && std::all_of(text.cbegin(), text.cend(),
                                                          [](QChar c) { return c.isPrint(); });
    const bool plain = (event->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) == 0;
    if (!printable || !plain) {
        event->ignore(); // Enter, Escape and shortcuts go to the dialog
        return;
    }
    for (const QChar c : text) {
        if (length_ < MaxLength) {
            typed_[static_cast<size_t>(length_++)] = c;
        }
    }
    update();
}

void SecretCodeEdit::focusInEvent(QFocusEvent* event) {
    QWidget::focusInEvent(event);
    update();
}

void SecretCodeEdit::focusOutEvent(QFocusEvent* event) {
    QWidget::focusOutEvent(event);
    update();
}

} // namespace analyzer
