#pragma once
// A control array: like controls sharing one name, addressed by index.
// Element 0 comes with the screen; other elements are created at run time
// as copies of element 0 that start hidden. Creating an element that exists
// and addressing one that does not are errors, reported by the return value
// so that callers that ignore errors can skip the step.

#include "controls.h"

#include <QAbstractButton>

#include <functional>
#include <map>
#include <type_traits>

namespace tobbelwerk {

template <class Control> class ControlArray
{
public:
    ControlArray() = default;
    explicit ControlArray(Control *element0) { setElement0(element0); }

    // Element 0, which comes with the screen's layout.
    void setElement0(Control *element0) { adopt(0, element0); }

    // The element with this index, or nullptr when there is none.
    Control *element(int index) const
    {
        const auto it = m_elements.find(index);
        return it == m_elements.end() ? nullptr : it->second;
    }
    Control *operator[](int index) const { return element(index); }

    // Creates element `index` as a hidden copy of element 0 and places it
    // after the highest existing element in the tab order. Returns false,
    // changing nothing, when the element exists already.
    bool create(int index)
    {
        if (m_elements.count(index))
            return false;
        Control *copy = cloneControl(*m_elements.at(0));
        QWidget::setTabOrder(m_elements.rbegin()->second, copy);
        adopt(index, copy);
        return true;
    }

    int count() const { return static_cast<int>(m_elements.size()); }

    // The click handler receives the index of the pressed element.
    void onClick(std::function<void(int)> handler)
    {
        m_onClick = std::move(handler);
        for (const auto &[index, control] : m_elements)
            connectClick(index, control);
    }

    template <class F> void forEach(F f) const
    {
        for (const auto &[index, control] : m_elements)
            f(index, control);
    }

private:
    void adopt(int index, Control *control)
    {
        control->setProperty("Index", index);
        m_elements[index] = control;
        connectClick(index, control);
    }

    void connectClick(int index, Control *control)
    {
        if constexpr (std::is_base_of_v<QAbstractButton, Control>) {
            if (!m_onClick)
                return;
            QObject::disconnect(control, &QAbstractButton::clicked, nullptr, nullptr);
            QObject::connect(control, &QAbstractButton::clicked, control, [this, index] { m_onClick(index); });
        }
    }

    std::map<int, Control *> m_elements;
    std::function<void(int)> m_onClick;
};

}  // namespace tobbelwerk
