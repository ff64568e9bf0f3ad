#include "groepexport.h"


#include <QHash>

#include <algorithm>

namespace tobbelwerk::groep {

QString csvField(const QString &text)
{
    QString field = text;
    if (!field.isEmpty() && (field[0] == u'=' || field[0] == u'+' || field[0] == u'-' || field[0] == u'@'))
        field.prepend(u'\'');
    if (field.contains(u';') || field.contains(u'"') || field.contains(u'\n') || field.contains(u'\r')) {
        field.replace(QStringLiteral("\""), QStringLiteral("\"\""));
        field = u'"' + field + u'"';
    }
    return field;
}

QByteArray exportCsv(const ClassList &list, QList<CheckRecord> records)
{
    QHash<QString, int> order;
    for (int i = 0; i < list.size(); ++i)
        order.insert(list.children()[i].id, i);
    records.removeIf([&order](const CheckRecord &r) { return !order.contains(r.childId); });
    std::stable_sort(records.begin(), records.end(), [&order](const CheckRecord &a, const CheckRecord &b) {
        const int ca = order.value(a.childId);
        const int cb = order.value(b.childId);
        return ca != cb ? ca < cb : a.when < b.when;
    });

    QString text;
    text.reserve(64 + records.size() * 90);
    text += QStringLiteral("kind;nummer;datum;tijd;computer;thema;woord;antwoord;goed;poging;seconden\r\n");
    const QChar sep = u';';
    for (const CheckRecord &r : records) {
        const Child &child = list.children()[order.value(r.childId)];
        // Seconds with one decimal and a decimal comma, as a Dutch
        // spreadsheet reads a number.
        const qint64 tenths = (r.milliseconds + 50) / 100;
        text += csvField(child.name) + sep + csvField(child.number) + sep + r.when.date().toString(Qt::ISODate) + sep
            + r.when.time().toString(QStringLiteral("HH:mm:ss")) + sep + csvField(r.computer) + sep + csvField(r.theme)
            + sep + csvField(r.word) + sep + csvField(r.answer) + sep + (r.right ? QStringLiteral("ja") : QStringLiteral("nee"))
            + sep + QString::number(r.attempt) + sep + QString::number(tenths / 10) + u',' + QString::number(tenths % 10)
            + QStringLiteral("\r\n");
    }
    return "\xEF\xBB\xBF" + text.toUtf8();
}

}  // namespace tobbelwerk::groep
