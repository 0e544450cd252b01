#include "cli/settingvalues.h"

#include "cli/exitcode.h"
#include "config/textrules.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <functional>
#include <variant>

namespace {

struct TextField
{
    QString ConfigPlaca::*member;
    int maxLength;
    bool digitsOnly;
    bool exact; // exactly maxLength characters
};

struct NumberField
{
    int ConfigPlaca::*member;
    int min;
    int max;
    QStringList items; // a list's texts by index; empty for a spin value
};

struct FlagField
{
    bool ConfigPlaca::*member;
};

struct Field
{
    const char *name;
    QString label;
    std::variant<TextField, NumberField, FlagField> kind;
};

QStringList beepItems()
{
    QStringList items{QStringLiteral("Sem Beep")};
    for (int n = 1; n <= 20; ++n)
        items.append(QStringLiteral("Beep %1").arg(n));
    return items;
}

const QList<Field> &fields()
{
    static const QList<Field> table = {
        {"indicativo", QStringLiteral("Indicativo"), TextField{&ConfigPlaca::indicativo, 10, false, false}},
        {"beaconIntervalo", QStringLiteral("Intervalo mins"), NumberField{&ConfigPlaca::beaconIntervalo, 3, 30, {}}},
        {"beep", QStringLiteral("Beep Cortesia"), NumberField{&ConfigPlaca::beep, 0, 20, beepItems()}},
        {"cosRx", QStringLiteral("COR do Rádio RX da Repetidora"),
         NumberField{&ConfigPlaca::cosRx, 0, 2,
                     {QStringLiteral("LOW (0) quando ativo (padrão)"), QStringLiteral("HIGH (1) quando ativo"),
                      QStringLiteral("VOX - Detecção de Áudio")}}},
        {"cosLink", QStringLiteral("COR do Rádio LINK"),
         NumberField{&ConfigPlaca::cosLink, 0, 2,
                     {QStringLiteral("LOW (0) quando ativo (padrão)"), QStringLiteral("HIGH (1) quando ativo"),
                      QStringLiteral("DESATIVADO")}}},
        {"tempoMaxTx", QStringLiteral("Tempo MAX de TX"), NumberField{&ConfigPlaca::tempoMaxTx, 1, 9, {}}},
        {"tolerancia", QStringLiteral("Tolerância p/ Beep (ms)"), TextField{&ConfigPlaca::tolerancia, 4, true, false}},
        {"cooler", QStringLiteral("Cooler"), NumberField{&ConfigPlaca::cooler, 0, 999, {}}},
        {"senha", QStringLiteral("Senha Controle Remoto"), TextField{&ConfigPlaca::senha, 4, true, true}},
        {"beepNoLink", QStringLiteral("Beep e CW no Link"), FlagField{&ConfigPlaca::beepNoLink}},
        {"beepRotativo", QStringLiteral("Beep Rotativo"), FlagField{&ConfigPlaca::beepRotativo}},
        {"desabilitado", QStringLiteral("Repetidor Desabilitado"), FlagField{&ConfigPlaca::desabilitado}},
        {"beacon", QStringLiteral("Ativar Beacon"), FlagField{&ConfigPlaca::beacon}},
    };
    return table;
}

const Field *findField(const QString &name)
{
    for (const Field &f : fields()) {
        if (name == QLatin1String(f.name))
            return &f;
    }
    return nullptr;
}

template <class... Ts>
struct Overloaded : Ts...
{
    using Ts::operator()...;
};

QString quoted(const QString &text)
{
    return QLatin1Char('"') + text + QLatin1Char('"');
}

// The reason a text value breaks the field's limits; empty when it fits.
QString textProblem(const Field &f, const TextField &t, const QString &value)
{
    const QString name = QString::fromLatin1(f.name);
    if (t.exact && (value.size() != t.maxLength || !TextRules::isDecimalDigits(QStringView(value))))
        return QStringLiteral("%1 deve ter exatamente %2 algarismos: %3").arg(name).arg(t.maxLength).arg(quoted(value));
    if (t.digitsOnly && !value.isEmpty() && !TextRules::isDecimalDigits(QStringView(value)))
        return QStringLiteral("%1 aceita só algarismos: %2").arg(name, quoted(value));
    if (value.size() > t.maxLength)
        return QStringLiteral("%1 aceita até %2 %3: %4")
            .arg(name)
            .arg(t.maxLength)
            .arg(t.digitsOnly ? QStringLiteral("algarismos") : QStringLiteral("caracteres"))
            .arg(quoted(value));
    // The string gives the callsign ten bytes: more would shift every field.
    if (value.toUtf8().size() > t.maxLength)
        return QStringLiteral("%1 ocupa mais de %2 bytes (letras acentuadas ocupam dois): %3")
            .arg(name)
            .arg(t.maxLength)
            .arg(quoted(value));
    for (const QChar c : value) {
        if (TextRules::isBlankOrControl(c) && c != u' ')
            return QStringLiteral("%1 não aceita caracteres de controle").arg(name);
    }
    return {};
}

QString numberProblem(const Field &f, const NumberField &n, int value)
{
    if (value >= n.min && value <= n.max)
        return {};
    return QStringLiteral("valor fora dos limites para %1: %2 (de %3 a %4)")
        .arg(QString::fromLatin1(f.name))
        .arg(value)
        .arg(n.min)
        .arg(n.max);
}

QString capitalised(const QString &s)
{
    return s.isEmpty() ? s : s.left(1).toUpper() + s.mid(1);
}

} // namespace

QStringList fieldNames()
{
    QStringList names;
    for (const Field &f : fields())
        names.append(QString::fromLatin1(f.name));
    return names;
}

void applyAssignment(ConfigPlaca &config, const QString &assignment)
{
    const qsizetype eq = assignment.indexOf(u'=');
    if (eq <= 0)
        throw usoInvalido(QStringLiteral("Esperado campo=valor: %1.").arg(quoted(assignment)));
    const QString name = assignment.left(eq);
    const QString value = assignment.mid(eq + 1);
    const Field *field = findField(name);
    if (!field)
        throw usoInvalido(QStringLiteral("Campo desconhecido: %1. Os campos são: %2.")
                              .arg(quoted(name), fieldNames().join(QStringLiteral(", "))));

    std::visit(Overloaded{
                   [&](const TextField &t) {
                       if (const QString why = textProblem(*field, t, value); !why.isEmpty())
                           throw usoInvalido(capitalised(why) + QLatin1Char('.'));
                       config.*t.member = value;
                   },
                   [&](const NumberField &n) {
                       // Digits only: no sign, no blanks; a long run is out of range anyway.
                       bool ok = TextRules::isDecimalDigits(QStringView(value)) && value.size() <= 6;
                       const int number = ok ? value.toInt(&ok) : 0;
                       if (!ok)
                           throw usoInvalido(QStringLiteral("Valor inválido para %1: %2 (de %3 a %4).")
                                                 .arg(name, quoted(value))
                                                 .arg(n.min)
                                                 .arg(n.max));
                       if (const QString why = numberProblem(*field, n, number); !why.isEmpty())
                           throw usoInvalido(capitalised(why) + QLatin1Char('.'));
                       config.*n.member = number;
                   },
                   [&](const FlagField &b) {
                       if (value == u"1" || value == u"sim")
                           config.*b.member = true;
                       else if (value == u"0" || value == u"não")
                           config.*b.member = false;
                       else
                           throw usoInvalido(QStringLiteral("Valor inválido para %1: %2 (use 0, 1, sim ou não).")
                                                 .arg(name, quoted(value)));
                   },
               },
               field->kind);
}

void checkLimits(const ConfigPlaca &config)
{
    for (const Field &f : fields()) {
        const QString why = std::visit(Overloaded{
                                           [&](const TextField &t) { return textProblem(f, t, config.*t.member); },
                                           [&](const NumberField &n) { return numberProblem(f, n, config.*n.member); },
                                           [](const FlagField &) { return QString(); },
                                       },
                                       f.kind);
        if (!why.isEmpty())
            throw usoInvalido(capitalised(why) + QLatin1Char('.'));
    }
}

namespace {

QString displayValue(const Field &f, const ConfigPlaca &config)
{
    return std::visit(
        Overloaded{
            [&](const TextField &t) { return config.*t.member; },
            [&](const NumberField &n) {
                const int v = config.*n.member;
                return v >= 0 && v < n.items.size() ? n.items.at(v) : QString::number(v);
            },
            [&](const FlagField &b) { return config.*b.member ? QStringLiteral("sim") : QStringLiteral("não"); },
        },
        f.kind);
}

} // namespace

QString settingsText(const ConfigPlaca &config)
{
    QString out;
    for (const Field &f : fields())
        out += f.label + QStringLiteral(": ") + displayValue(f, config) + QLatin1Char('\n');
    return out;
}

QString differencesText(const ConfigPlaca &a, const ConfigPlaca &b)
{
    QString out;
    for (const Field &f : fields()) {
        const QString va = displayValue(f, a);
        const QString vb = displayValue(f, b);
        if (va != vb)
            out += f.label + QStringLiteral(": ") + va + QStringLiteral(" → ") + vb + QLatin1Char('\n');
    }
    return out;
}

QByteArray settingsJson(const ConfigPlaca &config)
{
    // QJsonObject sorts its keys; the string's order reads better.
    QByteArray out = "{\n";
    const QList<Field> &all = fields();
    for (qsizetype i = 0; i < all.size(); ++i) {
        const Field &f = all.at(i);
        const QJsonValue value = std::visit(Overloaded{
                                                [&](const TextField &t) { return QJsonValue(config.*t.member); },
                                                [&](const NumberField &n) { return QJsonValue(config.*n.member); },
                                                [&](const FlagField &b) { return QJsonValue(config.*b.member); },
                                            },
                                            f.kind);
        QByteArray encoded = QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact);
        encoded = encoded.mid(1, encoded.size() - 2); // without the array's brackets
        out += "    \"" + QByteArray(f.name) + "\": " + encoded + (i + 1 < all.size() ? ",\n" : "\n");
    }
    out += "}\n";
    return out;
}
