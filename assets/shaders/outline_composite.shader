outline-composite
