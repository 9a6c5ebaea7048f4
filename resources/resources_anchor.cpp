// Holds the compiled-in pictures of the layouts.
