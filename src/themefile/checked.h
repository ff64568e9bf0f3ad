#pragma once
// A value that passed every check, or the Dutch reason why there is none.

#include <QString>

#include <optional>
#include <utility>

namespace tobbelwerk {

template <typename T> class Checked
{
public:
    Checked(T value) : m_value(std::move(value)) {}  // NOLINT: implicit on purpose
    static Checked refused(QString reason) { return Checked(std::move(reason), 0); }

    bool ok() const { return m_value.has_value(); }
    explicit operator bool() const { return ok(); }
    // Only when ok().
    const T &value() const & { return *m_value; }
    T &value() & { return *m_value; }
    T &&value() && { return std::move(*m_value); }
    // A full Dutch sentence, shown to the teacher; empty when ok().
    const QString &reason() const { return m_reason; }

private:
    Checked(QString reason, int) : m_reason(std::move(reason)) {}

    std::optional<T> m_value;
    QString m_reason;
};

}  // namespace tobbelwerk
