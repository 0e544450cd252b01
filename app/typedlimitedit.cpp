// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/typedlimitedit.h"

#include "config/textrules.h"
#include "config/visibletext.h"

#include <QValidator>


// Holds typing to the edit's limits, read afresh at each check, while setBytes() keeps the raw
// bytes beside the shown text so that bytes() can work from both.
class TypedLimitValidator : public QValidator
{
public:
    explicit TypedLimitValidator(TypedLimitEdit *edit)
        : QValidator(edit)
        , m_edit(edit)
    {
    }

    State validate(QString &input, int &) const override
    {
        // Counts UTF-16 units, not bytes: a shown escape such as "\x1B" takes four.
        if (input.size() > m_edit->m_typedMaxLength)
            return Invalid;
        // Empty text passes, or the last digit could not be deleted.
        if (m_edit->m_digitsOnly && !input.isEmpty() && !TextRules::isDecimalDigits(QStringView(input)))
            return Invalid;
        return Acceptable;
    }

private:
    TypedLimitEdit *m_edit;
};

TypedLimitEdit::TypedLimitEdit(QWidget *parent)
    : QLineEdit(parent)
{
    setValidator(new TypedLimitValidator(this));
}

void TypedLimitEdit::setBytes(const QByteArray &bytes)
{
    // Stored before setText(), whose textChanged signal may lead a slot to call bytes().
    m_bytes = bytes;
    setText(visibleText(bytes));
    // Escapes can make the text wider than the edit: its start is shown.
    home(false);
}

QByteArray TypedLimitEdit::bytes() const
{
    return bytesOfVisibleText(text(), m_bytes);
}
