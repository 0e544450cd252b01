// SPDX-License-Identifier: GPL-3.0-or-later
// What a screen reader is told when a setting changes: each list, number
// field and check box of the main window, changed as a user changes it,
// sends the event that makes a screen reader say the new value, and that
// event carries the new value. The events are caught where the platform's
// bridge to the screen reader would get them.
#undef QT_NO_CAST_FROM_ASCII
#include "tests/app/screenreader.h"
#include "tests/app/windowfixture.h"

#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QTest>
#include <QWheelEvent>

#include <memory>

Q_DECLARE_METATYPE(QAccessible::Event)

namespace {

// An event as the bridge saw it, read at once: the interface it names may
// answer differently later.
struct Told
{
    QObject *object = nullptr;
    QAccessible::Event type = QAccessible::InvalidEvent;
    QAccessible::Role role = QAccessible::NoRole;
    QString value;      // the value carried, or the text inserted
    QString selected;   // the text the interface has selected
    bool checked = false;
};

QList<Told> &told()
{
    static QList<Told> list;
    return list;
}

void record(QAccessibleEvent *event)
{
    Told t;
    t.object = event->object();
    t.type = event->type();
    QAccessibleInterface *iface = event->accessibleInterface();
    if (iface) {
        t.role = iface->role();
        t.checked = iface->state().checked;
        if (QAccessibleTextInterface *text = iface->textInterface(); text && text->selectionCount() > 0) {
            int start = 0;
            int end = 0;
            text->selection(0, &start, &end);
            t.selected = text->text(start, end);
        }
    }
    if (t.type == QAccessible::ValueChanged)
        t.value = static_cast<QAccessibleValueChangeEvent *>(event)->value().toString();
    else if (t.type == QAccessible::TextInserted)
        t.value = static_cast<QAccessibleTextInsertEvent *>(event)->textInserted();
    told() << t;
}

enum class Change { Key, Wheel, Program };

} // namespace

Q_DECLARE_METATYPE(Change)

class TestValoresFalados : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();
    void changeIsTold_data();
    void changeIsTold();

private:
    std::unique_ptr<WindowFixture> f;
};

void TestValoresFalados::init()
{
    told().clear();
    f = std::make_unique<WindowFixture>();
    f->frm().show();
    QApplication::setActiveWindow(&f->frm());
    QVERIFY(QTest::qWaitForWindowActive(&f->frm()));
    QVERIFY(listenAsAScreenReader(record));
}

void TestValoresFalados::cleanup()
{
    stopListening();
    f.reset();
}

void TestValoresFalados::changeIsTold_data()
{
    QTest::addColumn<QString>("control");
    QTest::addColumn<Change>("change");
    QTest::addColumn<int>("key");                 // or wheel notches, or the new index or number
    QTest::addColumn<QAccessible::Event>("event"); // the one a screen reader speaks on
    QTest::addColumn<QAccessible::Role>("role");
    QTest::addColumn<QString>("value");            // what it says

    using A = QAccessible;
    const auto row = [](const char *name, const char *control, Change change, int key, A::Event event,
                        A::Role role, const QString &value) {
        QTest::newRow(name) << control << change << key << event << role << value;
    };
    // A list says its new item: text inserted, and selected as the item is.
    row("beep, Down", "beep", Change::Key, Qt::Key_Down, A::TextInserted, A::ComboBox, "Beep 2");
    row("COR RX, Down", "cmbCOSRX", Change::Key, Qt::Key_Down, A::TextInserted, A::ComboBox,
        "HIGH (1) quando ativo");
    row("COR LINK, End", "cmbCOSLINK", Change::Key, Qt::Key_End, A::TextInserted, A::ComboBox, "DESATIVADO");
    row("COR LINK, wheel", "cmbCOSLINK", Change::Wheel, -1, A::TextInserted, A::ComboBox,
        "HIGH (1) quando ativo");
    row("beep, by the program", "beep", Change::Program, 0, A::TextInserted, A::ComboBox, "Sem Beep");
    // A number field says its new number: a spin button's value change.
    row("Intervalo, Up", "edtBeaconIntervalo", Change::Key, Qt::Key_Up, A::ValueChanged, A::SpinBox, "11");
    row("Tempo MAX de TX, Down", "edtTempoMaxTX", Change::Key, Qt::Key_Down, A::ValueChanged, A::SpinBox, "2");
    row("Cooler, Page Up", "edtCooler", Change::Key, Qt::Key_PageUp, A::ValueChanged, A::SpinBox, "40");
    row("Cooler, End", "edtCooler", Change::Key, Qt::Key_End, A::ValueChanged, A::SpinBox, "999");
    row("Intervalo, Home", "edtBeaconIntervalo", Change::Key, Qt::Key_Home, A::ValueChanged, A::SpinBox, "3");
    row("Intervalo, wheel", "edtBeaconIntervalo", Change::Wheel, 2, A::ValueChanged, A::SpinBox, "12");
    row("Cooler, by the program", "edtCooler", Change::Program, 0, A::ValueChanged, A::SpinBox, "0");
    // A check box says its new state.
    row("Ativar Beacon, Space", "chkBeacon", Change::Key, Qt::Key_Space, A::StateChanged, A::CheckBox, "false");
    row("Beep e CW no Link, Space", "beepnolink", Change::Key, Qt::Key_Space, A::StateChanged, A::CheckBox,
        "true");
    row("Beep Rotativo, Space", "beepRotativo", Change::Key, Qt::Key_Space, A::StateChanged, A::CheckBox, "true");
    row("Repetidor Desabilitado, Space", "desabilitado", Change::Key, Qt::Key_Space, A::StateChanged,
        A::CheckBox, "true");
}

void TestValoresFalados::changeIsTold()
{
    QFETCH(QString, control);
    QFETCH(Change, change);
    QFETCH(int, key);
    QFETCH(QAccessible::Event, event);
    QFETCH(QAccessible::Role, role);
    QFETCH(QString, value);

    QWidget *widget = f->find(qPrintable(control));
    widget->setFocus(Qt::TabFocusReason);
    QTRY_COMPARE(QApplication::focusWidget(), widget);
    told().clear();

    switch (change) {
    case Change::Key:
        QTest::keyClick(widget, Qt::Key(key));
        break;
    case Change::Wheel: {
        const QPoint middle = widget->rect().center();
        QWheelEvent wheel(middle, widget->mapToGlobal(middle), QPoint(),
                          QPoint(0, key * QWheelEvent::DefaultDeltasPerStep), Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        QApplication::sendEvent(widget, &wheel);
        break;
    }
    case Change::Program:
        if (auto *list = qobject_cast<QComboBox *>(widget))
            list->setCurrentIndex(key);
        else
            f->frm().escreverControles([&] {
                ConfigPlaca config = f->frm().lerControles();
                config.cooler = key;
                return config;
            }());
        break;
    }

    QStringList seen;
    const Told *found = nullptr;
    for (const Told &t : told()) {
        seen << QStringLiteral("%1 %2").arg(t.object ? t.object->objectName() : "?").arg(int(t.type), 0, 16);
        if (t.object == widget && t.type == event && !found)
            found = &t;
    }
    QVERIFY2(found, qPrintable(seen.join(", ")));
    QCOMPARE(found->role, role);
    switch (event) {
    case QAccessible::TextInserted:
        QCOMPARE(found->value, value);
        // The whole item is selected: a screen reader reads inserted text
        // that is selected, whatever made it.
        QCOMPARE(found->selected, value);
        QCOMPARE(qobject_cast<QComboBox *>(widget)->currentText(), value);
        break;
    case QAccessible::ValueChanged:
        QCOMPARE(found->value, value);
        QCOMPARE(qobject_cast<QLineEdit *>(widget)->text(), value);
        QCOMPARE(QAccessible::queryAccessibleInterface(widget)->valueInterface()->currentValue().toString(), value);
        break;
    default:
        QCOMPARE(found->checked ? QString("true") : QString("false"), value);
        QCOMPARE(qobject_cast<QCheckBox *>(widget)->isChecked(), found->checked);
        break;
    }
}

QTEST_MAIN(TestValoresFalados)
#include "tst_valoresfalados.moc"
