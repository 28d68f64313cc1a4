import QtQuick

// The setup screen in playlist mode with its message.
SetupPage {
    mode: "playlist"
}
