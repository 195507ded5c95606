// Envelopes (buffers) of a given ground width around polylines: a rectangle
// around every segment and a 32-sided circle at every end and joint, each
// circle leaving out the vertices that its neighbours already cover. The
// width is in the current distance unit.
#pragma once

#include "toolbox/memory/status.h"

#include "geometry/world_coords.h"
#include "toolbox/memory/memory.h"

enum { kEnvelopeCircleVertices = 32 };

// One circle of an envelope and the rings of its neighbours.
struct EnvelopeCircle {
  float radius = 0;  // on the ground, in the current distance unit
  i32 x = 0;         // the centre
  i32 y = 0;
  Handle hiddenBy[4] = {nullptr, nullptr, nullptr, nullptr};  // rings whose insides hide vertices; each may be null
  float startAngle = 0;                                       // of the first vertex, in radians
};

// New closed ring of up to 32 segments around the centre at the ground
// radius, leaving out vertices inside any of the hiding rings; the start
// angle is retried in small steps while fewer than 3 points remain. An
// empty list when none remain; null after a report.
Handle PointToEnvelopePolyCircle(const EnvelopeCircle& circle);

// New closed ring of 4 segments: the rectangle of half-width w around the segment; null after a report.
Handle SegToEnvelopeRectangle(float width, i32 x1, i32 y1, i32 x2, i32 y2);

// New list of the envelope rings of every run of the list: a start circle,
// then per segment its rectangle and the circle at its end. Repeated vertices
// are passed over; a run that is a single point gets a circle. Null when the
// first allocation fails; after a later failure the rings made so far.
Handle ComputeEnvelope(Handle list, float width);

// The point grown by the ground radius (current distance unit): a longitude
// difference at the point's latitude left and right, a latitude difference
// above and below.
WRect RadiusRectAroundPoint(float radius, i32 x, i32 y);
