#include "typedlimitedit.h"

#include <QValidator>

#include <algorithm>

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
        if (input.size() > m_edit->m_typedMaxLength)
            return Invalid;
        if (m_edit->m_digitsOnly
            && !std::all_of(input.cbegin(), input.cend(), [](QChar c) { return c >= u'0' && c <= u'9'; }))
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
