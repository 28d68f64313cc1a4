import QtQuick
import Qt5Compat.GraphicalEffects

// Layer effect of a pressed button: its label dimmed.
BrightnessContrast {
    brightness: -0.05
}
