#pragma once

#include "shell/secret_input_box.h"
#include "support/ui_events.h"
#include "widgets/secret_code_edit.h"

#include <QApplication>
#include <QTest>

#include <gtest/gtest.h>

namespace analyzer::test {

// Types text into the access code box that is up, as a person does: a click into its line, the
// text key by key, then Enter.
inline void TypeIntoSecretBox(QWidget* modal, const QString& text) {
    auto* box = qobject_cast<SecretInputBox*>(modal);
    ASSERT_NE(box, nullptr);
    // The line gets the keyboard when the box opens.
    ASSERT_EQ(box->focusWidget(), box->Field());
    EXPECT_TRUE(TypeInto(*box->Field(), text));
    QTest::keyClick(box->Field(), Qt::Key_Return);
}

} // namespace analyzer::test
