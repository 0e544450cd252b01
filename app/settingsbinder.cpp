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
    // Unchecked: it relies on findControl() having verified the control against the same row's
    // kind.
    return static_cast<Control *>(control);
}

// qobject_cast gives null for a null pointer as well as for a wrong class, so one test catches
// both a missing control and one that does not fit its row.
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
        // Reached only by a kind outside the enum, which then counts as not fitting.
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
        // Text and Digits share one control class; this flag alone tells them apart.
        as<TypedLimitEdit>(control)->setDigitsOnly(field.kind == ConfigKind::Digits);
        return;
    case ConfigKind::Number:
        as<SpinButton>(control)->setMinimum(field.minimum);
        as<SpinButton>(control)->setMaximum(field.maximum);
        return;
    case ConfigKind::List: {
        auto *list = as<QComboBox>(control);
        // Emptied first so that the row's items are the only ones: their order gives the index
        // that the settings store.
        list->clear();
        for (QStringView item : field.items)
            list->addItem(item.toString());
        return;
    }
    case ConfigKind::Flag:
        return;
    }
}

enum class Way { FromControl, ToControl };

// The one place that knows how each kind of control holds its value.
void transfer(QWidget *control, const ConfigField &field, ConfigPlaca &config, Way way)
{
    // In each case below, value is a reference into config, so reading assigns to the caller's
    // settings and writing only takes from them.
    const bool reading = way == Way::FromControl;
    switch (field.kind) {
    case ConfigKind::Text:
    case ConfigKind::Digits: {
        auto *edit = as<TypedLimitEdit>(control);
        QByteArray &value = fieldValue<QByteArray>(config, field);
        if (reading)
            value = edit->bytes();
        else
            edit->setBytes(value);
        return;
    }
    case ConfigKind::Number: {
        auto *spin = as<SpinButton>(control);
        int &value = fieldValue<int>(config, field);
        // Takes the position without changing what the control shows; asRead() depends on that.
        if (reading)
            value = spin->positionAsRead();
        else
            spin->writePosition(value);
        return;
    }
    case ConfigKind::List: {
        // A list ignores an index it does not have; -1 clears its selection.
        auto *list = as<QComboBox>(control);
        int &value = fieldValue<int>(config, field);
        if (reading)
            value = list->currentIndex();
        else if (value >= -1 && value < list->count())
            list->setCurrentIndex(value);
        return;
    }
    case ConfigKind::Flag: {
        auto *box = as<QAbstractButton>(control);
        bool &value = fieldValue<bool>(config, field);
        if (reading)
            value = box->isChecked();
        else
            box->setChecked(value);
        return;
    }
    }
}

} // namespace

SettingsBinder::SettingsBinder(QWidget *form)
{
    // Control i belongs to row i of configFields. The other loops rely on this pairing, and on no
    // entry being null, which findControl() ensures by stopping the program.
    for (std::size_t i = 0; i < configFields.size(); ++i) {
        m_controls[i] = findControl(form, configFields[i]);
        applyLimits(m_controls[i], configFields[i]);
    }
}

ConfigPlaca SettingsBinder::read()
{
    // Only numbers have a read that acts on the control. This pass settles them all first, and
    // asRead() then collects every kind in the same way.
    for (std::size_t i = 0; i < configFields.size(); ++i) {
        if (configFields[i].kind == ConfigKind::Number)
            as<SpinButton>(m_controls[i])->readPosition();
    }
    return asRead();
}

ConfigPlaca SettingsBinder::asRead() const
{
    ConfigPlaca config;
    for (std::size_t i = 0; i < configFields.size(); ++i)
        transfer(m_controls[i], configFields[i], config, Way::FromControl);
    return config;
}

void SettingsBinder::write(const ConfigPlaca &config)
{
    // transfer() takes the settings by non-const reference because it also reads into them, so a
    // copy is handed over and the caller's stay untouched.
    ConfigPlaca values = config;
    for (std::size_t i = 0; i < configFields.size(); ++i)
        transfer(m_controls[i], configFields[i], values, Way::ToControl);
}
