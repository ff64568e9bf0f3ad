/*
 * Holds the class list in memory and guards every change to it, so that names, pupil numbers, ids
 * and signs are valid before they are stored. Each mutator returns one Dutch sentence for the
 * teacher, or an empty string when it succeeded. Lookups are linear scans of m_children, and
 * findMutable reuses the const find. add cleans its input first and then runs its checks in a
 * fixed order (count, name, name taken, number, id, sign), so the first failing check decides the
 * message.
 */
#include "classlist.h"

#include "limits.h"
#include "signs.h"

#include <QCollator>
#include <QLocale>
#include <QRandomGenerator>

#include <algorithm>

namespace tobbelwerk::groep {

QString cleanName(const QString &name)
{
    // simplified() trims both ends and turns each inner run of whitespace into one space, so "
    // Anne   Fleur " becomes "Anne Fleur".
    return name.simplified();
}

QString checkName(const QString &name)
{
    if (name.isEmpty())
        return QStringLiteral("Geef het kind een naam.");
    // size() counts UTF-16 units, so a character outside the Basic Multilingual Plane counts as
    // two.
    if (name.size() > kMaxNameLength)
        return QStringLiteral("Een naam is hoogstens %1 tekens lang.").arg(kMaxNameLength);
    // Letters (é, ë and the ij too), with spaces, dashes, dots and
    // apostrophes between them: "Anne-Fleur", "Sam B.", "D'Angelo". A name
    // therefore never starts like a spreadsheet formula.
    if (!name.front().isLetter())
        return QStringLiteral("Een naam begint met een letter.");
    for (QChar c : name) {
        // Marks are accepted so that a letter followed by a combining accent passes; 0x2019 is the
        // typographic apostrophe, accepted alongside the straight one.
        if (!(c.isLetter() || c.isMark() || c == u' ' || c == u'-' || c == u'.' || c == u'\'' || c == QChar(0x2019)))
            return QStringLiteral(
                "Een naam bestaat uit letters, met hoogstens spaties, streepjes, punten of apostroffen ertussen.");
    }
    return {};
}

QString checkNumber(const QString &number)
{
    // An empty number passes both checks, so a child may have no pupil number.
    if (number.size() > kMaxNumberLength)
        return QStringLiteral("Een leerlingnummer is hoogstens %1 tekens lang.").arg(kMaxNumberLength);
    for (QChar c : number) {
        if (!((c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || c == u'-'))
            return QStringLiteral("Een leerlingnummer bestaat uit cijfers en letters.");
    }
    return {};
}

QString newChildId()
{
    // Two 64-bit values are each written as 16 zero-padded lowercase hex digits, giving the 32
    // characters isChildId demands; 0x1f becomes "000000000000001f".
    quint64 parts[2];
    QRandomGenerator::system()->fillRange(parts);
    return QStringLiteral("%1%2").arg(parts[0], 16, 16, QLatin1Char('0')).arg(parts[1], 16, 16, QLatin1Char('0'));
}

bool isChildId(const QString &text)
{
    // Only lowercase hex is accepted, so an id written in capitals is rejected.
    return text.size() == 32 && std::all_of(text.begin(), text.end(), [](QChar c) {
               return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f');
           });
}

const Child *ClassList::find(const QString &id) const
{
    for (const Child &child : m_children) {
        if (child.id == id)
            return &child;
    }
    return nullptr;
}

Child *ClassList::findMutable(const QString &id)
{
    // The cast is allowed because this object is non-const here, so the Child found is not a const
    // object.
    return const_cast<Child *>(std::as_const(*this).find(id));
}

const Child *ClassList::findByName(const QString &name) const
{
    for (const Child &child : m_children) {
        // Case is ignored, so "anne" finds "Anne"; the first match is returned.
        if (child.name.compare(name, Qt::CaseInsensitive) == 0)
            return &child;
    }
    return nullptr;
}

QStringList ClassList::takenSigns(const QString &exceptId) const
{
    QStringList taken;
    for (const Child &child : m_children) {
        // exceptId leaves one child out, so she is not counted against her own sign.
        if (child.id != exceptId)
            taken << child.sign;
    }
    return taken;
}

QString ClassList::checkNameFree(const QString &name, const QString &exceptId) const
{
    const Child *other = findByName(name);
    // The child being renamed may keep her own name or change only its case.
    if (other && other->id != exceptId)
        return QStringLiteral("Er is al een kind dat %1 heet; geef een andere naam of een bijnaam.").arg(other->name);
    return {};
}

QString ClassList::add(Child child)
{
    // The count is checked first, so a full class refuses even a valid child.
    if (m_children.size() >= kMaxChildren)
        return QStringLiteral("Een groep heeft hoogstens %1 kinderen.").arg(kMaxChildren);
    child.name = cleanName(child.name);
    child.number = child.number.trimmed();
    if (QString reason = checkName(child.name); !reason.isEmpty())
        return reason;
    if (QString reason = checkNameFree(child.name, {}); !reason.isEmpty())
        return reason;
    if (QString reason = checkNumber(child.number); !reason.isEmpty())
        return reason;
    // Only a missing id is replaced, so a child that comes with an id keeps it.
    if (child.id.isEmpty())
        child.id = newChildId();
    // A malformed id and an id already in the list both give the same sentence.
    if (!isChildId(child.id) || find(child.id))
        return QStringLiteral("Dit kind staat al in de groep.");
    const QStringList taken = takenSigns();
    if (child.sign.isEmpty()) {
        const std::optional<QString> proposed = proposeSign(taken);
        // proposeSign is given the signs already in use; when it offers none, the child is not
        // added.
        if (!proposed)
            return QStringLiteral("Alle plaatjes zijn al gekozen.");
        child.sign = *proposed;
    } else if (!isSign(child.sign)) {
        return QStringLiteral("Er is geen plaatje dat %1 heet.").arg(child.sign);
    } else if (taken.contains(child.sign)) {
        // The message names the child who holds the sign, found by findBySign.
        return QStringLiteral("Het plaatje %1 is al van %2.").arg(child.sign, findBySign(child.sign));
    }
    m_children.append(std::move(child));
    return {};
}

QString ClassList::findBySign(const QString &sign) const
{
    for (const Child &child : m_children) {
        if (child.sign == sign)
            return child.name;
    }
    // Empty when no child holds the sign.
    return {};
}

QString ClassList::rename(const QString &id, const QString &name)
{
    Child *child = findMutable(id);
    if (!child)
        return QStringLiteral("Dit kind staat niet (meer) in de groep.");
    const QString cleaned = cleanName(name);
    if (QString reason = checkName(cleaned); !reason.isEmpty())
        return reason;
    if (QString reason = checkNameFree(cleaned, id); !reason.isEmpty())
        return reason;
    child->name = cleaned;
    return {};
}

QString ClassList::setSign(const QString &id, const QString &sign)
{
    Child *child = findMutable(id);
    if (!child)
        return QStringLiteral("Dit kind staat niet (meer) in de groep.");
    if (!isSign(sign))
        return QStringLiteral("Er is geen plaatje dat %1 heet.").arg(sign);
    // takenSigns(id) leaves this child out, so giving her the sign she already has succeeds.
    if (takenSigns(id).contains(sign))
        return QStringLiteral("Het plaatje %1 is al van %2.").arg(sign, findBySign(sign));
    child->sign = sign;
    return {};
}

QString ClassList::setNumber(const QString &id, const QString &number)
{
    Child *child = findMutable(id);
    if (!child)
        return QStringLiteral("Dit kind staat niet (meer) in de groep.");
    // Surrounding whitespace is dropped before the check, as in add.
    const QString trimmed = number.trimmed();
    if (QString reason = checkNumber(trimmed); !reason.isEmpty())
        return reason;
    child->number = trimmed;
    return {};
}

QString ClassList::remove(const QString &id)
{
    const auto it = std::find_if(m_children.begin(), m_children.end(), [&id](const Child &c) { return c.id == id; });
    if (it == m_children.end())
        return QStringLiteral("Dit kind staat niet (meer) in de groep.");
    // erase keeps the order of the remaining children.
    m_children.erase(it);
    return {};
}

void ClassList::sortByName()
{
    QCollator collator{QLocale(QLocale::Dutch, QLocale::Netherlands)};
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    // Numeric mode sorts "Sam 2" before "Sam 10"; stable_sort keeps names that compare equal in
    // their earlier order.
    collator.setNumericMode(true);
    std::stable_sort(m_children.begin(), m_children.end(),
                     [&collator](const Child &a, const Child &b) { return collator.compare(a.name, b.name) < 0; });
}

}  // namespace tobbelwerk::groep
