#pragma once
// The catch-all that most routines run their body under: a failure shows the routine's fixed text,
// with the failure's own text as its reason, and the routine gives its empty result (nothing, empty
// text, 0 or false). The reason goes with the message, so it is told where the message is, in its
// order among the others; the log line is the system log's.
#include "platform/files/Messages.h"

#include <QDebug>
#include <exception>
#include <new>
#include <type_traits>

template <class Body>
auto CatchAll(const QString& failText, Body&& body) -> decltype(body())
{
    using Result = decltype(body());
    QString reason;
    try {
        return body();
    } catch (const std::exception& e) {
        reason = QString::fromLocal8Bit(e.what());
        qDebug().noquote() << failText << "-" << reason;
    } catch (...) {
        qDebug().noquote() << failText;
    }
    MsgBox(failText, reason);
    if constexpr (!std::is_void_v<Result>)
        return Result{};
}

// The same, without a message: for the few routines whose catch-all shows nothing.
template <class Body>
auto CatchSilently(Body&& body) -> decltype(body())
{
    using Result = decltype(body());
    try {
        return body();
    } catch (const std::exception& e) {
        qDebug().noquote() << "caught:" << e.what();
    } catch (...) {
    }
    if constexpr (!std::is_void_v<Result>)
        return Result{};
}
