#pragma once
// The busy pointer of long actions: an action shows the hourglass while it runs, and the
// handlers of the same window return at once while it shows.
namespace circ {

bool hourglassShown();

// Shows the hourglass for its lifetime.
class Hourglass {
 public:
  Hourglass();
  ~Hourglass();
  Hourglass(const Hourglass&) = delete;
  Hourglass& operator=(const Hourglass&) = delete;
};

}  // namespace circ
