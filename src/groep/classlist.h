#pragma once
// The class: the children, each with her sign (one of the program's
// pictures), her first name or nickname, and optionally the school's pupil
// number. The rules of a class are here, free of files: the class folder
// (classfolder.h) stores what these rules allowed.

#include "themefile/checked.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace tobbelwerk::groep {

struct Child {
    QString id;      // 32 lower-case hex digits, never shown; names no file by name
    QString name;    // first name or nickname, as the teacher wrote it
    QString sign;    // a sign's word (signs.h), e.g. "hond"
    QString number;  // the school's pupil number; may be empty
};

// A name as it is kept: trimmed, inner runs of spaces made one. The reason
// when it breaks a rule (Dutch), else empty.
QString cleanName(const QString &name);
QString checkName(const QString &cleanedName);
QString checkNumber(const QString &number);

// A new random child id.
QString newChildId();
bool isChildId(const QString &text);

class ClassList
{
public:
    const QList<Child> &children() const { return m_children; }
    int size() const { return int(m_children.size()); }
    bool isEmpty() const { return m_children.isEmpty(); }
    const Child *find(const QString &id) const;
    const Child *findByName(const QString &name) const;  // capitals do not matter
    QStringList takenSigns(const QString &exceptId = {}) const;

    // Each returns the Dutch reason it refused, or an empty string. A sign
    // left empty is proposed: the first one no other child has.
    QString add(Child child);
    QString rename(const QString &id, const QString &name);
    QString setSign(const QString &id, const QString &sign);
    QString setNumber(const QString &id, const QString &number);
    QString remove(const QString &id);

    // As read from the folder, where two computers may have broken a rule
    // together (the same sign given twice): kept as it is and reported.
    void insertAsRead(Child child) { m_children.append(std::move(child)); }
    // Children in the order the teacher sees them: by name, Dutch collation.
    void sortByName();

private:
    Child *findMutable(const QString &id);
    QString findBySign(const QString &sign) const;  // the name of the child with this sign
    QString checkNameFree(const QString &name, const QString &exceptId) const;

    QList<Child> m_children;
};

}  // namespace tobbelwerk::groep
