#pragma once

#include <QString>
#include <QtGlobal>

#include <optional>
#include <utility>

// Why a step of saving or loading a preset failed: the message the user is
// shown after "Unable to save preset: " or "Unable to load preset: ", in
// words a person can act on. It may be empty.
struct PresetFailure
{
    QString message;
};

// What a step of saving or loading a preset gives: its value, or the failure
// that says why there is none; never both. Nothing in the presets throws.
//
//     PresetResult<QByteArray> read = ReadPresetFile(path);
//     if (!read)
//         return read.failure();      // passes the failure on
//     use(*read);
template <typename T>
class [[nodiscard]] PresetResult
{
public:
    PresetResult(T value) : m_value(std::move(value)) {}
    PresetResult(PresetFailure failure) : m_message(std::move(failure.message)) {}

    bool ok() const { return m_value.has_value(); }
    explicit operator bool() const { return ok(); }

    // The value; only when ok().
    const T& operator*() const&
    {
        Q_ASSERT(ok());
        return *m_value;
    }
    T&& operator*() &&
    {
        Q_ASSERT(ok());
        return std::move(*m_value);
    }
    const T* operator->() const { return &**this; }

    // The failure's message; "" when ok().
    const QString& message() const { return m_message; }
    // The failure, to pass on as another step's; only when not ok().
    PresetFailure failure() const { return {m_message}; }

private:
    std::optional<T> m_value;
    QString m_message;
};

// A step that gives nothing but success or failure; PresetResult<void>() is
// success.
template <>
class [[nodiscard]] PresetResult<void>
{
public:
    PresetResult() = default;
    PresetResult(PresetFailure failure) : m_ok(false), m_message(std::move(failure.message)) {}

    bool ok() const { return m_ok; }
    explicit operator bool() const { return ok(); }

    const QString& message() const { return m_message; }
    PresetFailure failure() const { return {m_message}; }

private:
    bool m_ok = true;
    QString m_message;
};
