// The target that compiles cmake/widgets_pch.h once; other targets reuse its result.
