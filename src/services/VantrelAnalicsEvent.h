/*
 * Describes an event as plain data: typed parameters carry one value each, and actions pair a
 * value with functions to call around the logging. Whoever raises an event fills these in and
 * queues it; at dispatch the parameters are converted for the analytics service, and RunActions is
 * called once before and once after the event is logged.
 */
#pragma once
// One analytics event waiting in the queue: its name, its typed parameters in order and actions
// run just before or just after it is logged.

#include "platform/outside/AnalyticsService.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace tl {

enum class ValueType { str = 0, lng = 1, doubl = 2, none = 3 };
enum class DispatchOrder { BeforeLog = 0, AfterLog = 1 };

class VantrelEventParameter {
public:
    VantrelEventParameter() = default;
    VantrelEventParameter(std::string name, std::string value)
        : valueType(ValueType::str), m_paramName(std::move(name)), m_stringValue(std::move(value)) {}
    VantrelEventParameter(std::string name, const char* value)
        : VantrelEventParameter(std::move(name), std::string(value)) {}
    VantrelEventParameter(std::string name, int64_t value)
        : valueType(ValueType::lng), m_paramName(std::move(name)), m_longValue(value) {}
    // Without this overload a plain int would be ambiguous, since it converts equally well to
    // int64_t and to double.
    VantrelEventParameter(std::string name, int value)
        : VantrelEventParameter(std::move(name), int64_t(value)) {}
    VantrelEventParameter(std::string name, double value)
        : valueType(ValueType::doubl), m_paramName(std::move(name)), m_doubleValue(value) {}

    std::optional<AnalyticsParameter> ConvertToAnalyticsParameter() const;
    std::string ValueText() const;

    // Names the one value field that holds data; the other two keep their defaults. With none, the
    // conversion yields nothing.
    ValueType valueType = ValueType::none;
    std::string m_paramName;
    std::string m_stringValue;
    int64_t m_longValue = 0;
    double m_doubleValue = 0.0;
};

template <class T> struct VantrelEventAction {
    // Fixed when the action is built; the same value goes to each delegate that is not empty.
    T m_relativeParameterValue{};
    DispatchOrder m_dispatchOrder = DispatchOrder::BeforeLog;
    std::vector<std::function<void(const T&)>> m_delegates;
    void InvokeAction() const {
        for (const auto& d : m_delegates)
            if (d) d(m_relativeParameterValue);
    }
};
using VantrelEvent_String = VantrelEventAction<std::string>;
using VantrelEvent_Long = VantrelEventAction<int64_t>;
using VantrelEvent_Double = VantrelEventAction<double>;

struct VantrelAnalicsEvent {
    explicit VantrelAnalicsEvent(std::string name) : m_eventName(std::move(name)) {}
    VantrelAnalicsEvent(std::string name, std::vector<VantrelEventParameter> parameters)
        : m_eventName(std::move(name)), m_eventParameters(std::move(parameters)) {}

    std::string m_eventName;
    // Unset after the name-only constructor; the event is then logged with an empty parameter
    // list.
    std::optional<std::vector<VantrelEventParameter>> m_eventParameters;
    std::vector<VantrelEvent_String> OnDispatchEventString;
    std::vector<VantrelEvent_Double> OnDispatchEventDouble;
    std::vector<VantrelEvent_Long> OnDispatchEventLong;

    // Runs the actions of one order: string ones first, then double, then long.
    void RunActions(DispatchOrder order) const;
};

} // namespace tl
