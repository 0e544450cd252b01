// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/settingsbinder.h"

#include "app/spinbutton.h"
#include "app/typedlimitedit.h"

#include <QAbstractButton>
#include <QComboBox>

namespace {

// The control of a row, as the kind of the row wants it.
template <typename Control>
Control *as(QWidget *control)
{
    return static_cast<Control *>(control);
}

QWidget *findControl(QWidget *form, const ConfigField &field)
{
    QWidget *control = form->findChild<QWidget *>(field.control.toString());
    const bool fits = [&] {
        switch (field.kind) {
        case ConfigKind::Text:
        case ConfigKind::Digits:
            return qobject_cast<TypedLimitEdit *>(control) != nullptr;
        case ConfigKind::Number:
            return qobject_cast<SpinButton *>(control) != nullptr;
        case ConfigKind::List:
            return qobject_cast<QComboBox *>(control) != nullptr;
        case ConfigKind::Flag:
            return qobject_cast<QAbstractButton *>(control) != nullptr;
        }
        return false;
    }();
    if (!fits)
        qFatal("setting %s: no control of its kind named \"%s\"", qPrintable(field.name.toString()),
               qPrintable(field.control.toString()));
    return control;
}

void applyLimits(QWidget *control, const ConfigField &field)
{
    switch (field.kind) {
    case ConfigKind::Text:
    case ConfigKind::Digits:
        as<TypedLimitEdit>(control)->setTypedMaxLength(field.maximum);
        as<TypedLimitEdit>(control)->setDigitsOnly(field.kind == ConfigKind::Digits);
        return;
    case ConfigKind::Number:
        as<SpinButton>(control)->setMinimum(field.minimum);
        as<SpinButton>(control)->setMaximum(field.maximum);
        return;
    case ConfigKind::List: {
        auto *list = as<QComboBox>(control);
        list->clear();
        for (QStringView item : field.items)
            list->addItem(item.toString());
        return;
    }
    case ConfigKind::Flag:
        return;
    }
}

} // namespace

SettingsBinder::SettingsBinder(QWidget *form)
{
    for (std::size_t i = 0; i < configFields.size(); ++i) {
        m_controls[i] = findControl(form, configFields[i]);
        applyLimits(m_controls[i], configFields[i]);
    }
}

ConfigPlaca SettingsBinder::read()
{
    for (std::size_t i = 0; i < configFields.size(); ++i) {
        if (configFields[i].kind == ConfigKind::Number)
            as<SpinButton>(m_controls[i])->readPosition();
    }
    return asRead();
}

ConfigPlaca SettingsBinder::asRead() const
{
    ConfigPlaca config;
    for (std::size_t i = 0; i < configFields.size(); ++i) {
        const ConfigField &field = configFields[i];
        QWidget *control = m_controls[i];
        switch (field.kind) {
        case ConfigKind::Text:
        case ConfigKind::Digits:
            fieldValue<QByteArray>(config, field) = as<TypedLimitEdit>(control)->bytes();
            break;
        case ConfigKind::Number:
            fieldValue<int>(config, field) = as<SpinButton>(control)->positionAsRead();
            break;
        case ConfigKind::List:
            fieldValue<int>(config, field) = as<QComboBox>(control)->currentIndex();
            break;
        case ConfigKind::Flag:
            fieldValue<bool>(config, field) = as<QAbstractButton>(control)->isChecked();
            break;
        }
    }
    return config;
}

void SettingsBinder::write(const ConfigPlaca &config)
{
    for (std::size_t i = 0; i < configFields.size(); ++i) {
        const ConfigField &field = configFields[i];
        QWidget *control = m_controls[i];
        switch (field.kind) {
        case ConfigKind::Text:
        case ConfigKind::Digits:
            as<TypedLimitEdit>(control)->setBytes(fieldValue<QByteArray>(config, field));
            break;
        case ConfigKind::Number:
            as<SpinButton>(control)->writePosition(fieldValue<int>(config, field));
            break;
        case ConfigKind::List: {
            auto *list = as<QComboBox>(control);
            const int index = fieldValue<int>(config, field);
            if (index >= -1 && index < list->count())
                list->setCurrentIndex(index);
            break;
        }
        case ConfigKind::Flag:
            as<QAbstractButton>(control)->setChecked(fieldValue<bool>(config, field));
            break;
        }
    }
}
