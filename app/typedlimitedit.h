// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QLineEdit>

// An edit whose limits bind the user's typing only: text set by code (a
// configuration string applied to the window) is taken as it is, where
// QLineEdit::maxLength would cut it. As with any validator, a text set beyond
// the limits can be edited freely until it is within them again.
class TypedLimitEdit : public QLineEdit
{
    Q_OBJECT
    Q_PROPERTY(int typedMaxLength READ typedMaxLength WRITE setTypedMaxLength)
    Q_PROPERTY(bool digitsOnly READ digitsOnly WRITE setDigitsOnly)

public:
    explicit TypedLimitEdit(QWidget *parent = nullptr);

    int typedMaxLength() const { return m_typedMaxLength; }
    void setTypedMaxLength(int length) { m_typedMaxLength = length; }
    bool digitsOnly() const { return m_digitsOnly; }
    void setDigitsOnly(bool on) { m_digitsOnly = on; }

    // A text field of the configuration string, as bytes. The edit shows
    // them with visibleText(): control bytes and bytes that are no UTF-8 as
    // escapes such as "\x1B" and "\xFF". Until the text is changed, bytes()
    // gives back exactly the bytes set; after that, the UTF-8 of the text as
    // it stands.
    void setBytes(const QByteArray &bytes);
    QByteArray bytes() const;

private:
    friend class TypedLimitValidator;
    int m_typedMaxLength = 32767;
    bool m_digitsOnly = false;
    QByteArray m_bytes;
};
