#pragma once

// A QML warning or error (TypeError, ReferenceError, "is not a function", a binding loop, a
// component that is not ready...) fails the running test function, with the message and the
// place in the QML it names; the message is logged as usual as well.
//
// The test support calls watch() wherever it loads QML (AppHarness, QmlRender); a test that makes
// its own engine calls it once before loading, e.g. in initTestCase(). It must be called while the
// test runs (QTest installs its own message handler when the run starts and this one wraps it).
namespace QmlWarnings
{
void watch();
} // namespace QmlWarnings
