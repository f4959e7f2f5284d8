import QtQuick
import QtQuick.Shapes
import Quillmere.Views

// The dashed rounded outline over the whole window while files hover over it.
Shape {
    id: shape
    readonly property real inset: 6 + 1.5
    readonly property real corner: 10
    readonly property real edgeRight: width - inset
    readonly property real edgeBottom: height - inset
    ShapePath {
        strokeColor: Theme.accent
        strokeWidth: 3
        fillColor: "transparent"
        strokeStyle: ShapePath.DashLine
        // Dash and gap of 10, in units of the line width.
        dashPattern: [10 / 3, 10 / 3]
        startX: shape.inset + shape.corner
        startY: shape.inset
        PathLine { x: shape.edgeRight - shape.corner; y: shape.inset }
        PathArc { x: shape.edgeRight; y: shape.inset + shape.corner; radiusX: shape.corner; radiusY: shape.corner }
        PathLine { x: shape.edgeRight; y: shape.edgeBottom - shape.corner }
        PathArc { x: shape.edgeRight - shape.corner; y: shape.edgeBottom; radiusX: shape.corner; radiusY: shape.corner }
        PathLine { x: shape.inset + shape.corner; y: shape.edgeBottom }
        PathArc { x: shape.inset; y: shape.edgeBottom - shape.corner; radiusX: shape.corner; radiusY: shape.corner }
        PathLine { x: shape.inset; y: shape.inset + shape.corner }
        PathArc { x: shape.inset + shape.corner; y: shape.inset; radiusX: shape.corner; radiusY: shape.corner }
    }
}
