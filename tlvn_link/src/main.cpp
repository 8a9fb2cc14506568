// Placeholder entry until start-up lands.
int main() { return 0; }
